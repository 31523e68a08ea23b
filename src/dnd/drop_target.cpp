#include "dnd/drop_target.h"

#include <algorithm>

namespace pomaret {

TDropTarget::TDropTarget(const FORMATETC* formats, int count)
    : FFormats(formats, formats + std::max(count, 0)), FCount(std::max(count, 0)) {}

TDropTarget::~TDropTarget() = default;

DWORD TDropTarget::EffectFromKeyState(DWORD keyState) {
  if (!(keyState & MK_CONTROL)) return DROPEFFECT_MOVE;
  if (keyState & MK_SHIFT) return DROPEFFECT_LINK;
  return DROPEFFECT_COPY;
}

// No error may leave these methods into the caller: every one answers S_OK, as a drop target
// always does, and a failing handler only loses its own work.
HRESULT TDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) {
  try {
    data_.reset();
    if (effect) *effect = DROPEFFECT_NONE;
    if (data) {
      for (const FORMATETC& f : FFormats) {
        if (data->QueryGetData(&f) == S_OK) {
          data_ = ComPtr<IDataObject>(data);
          break;
        }
      }
    }
    if (data_ && effect) {
      *effect = EffectFromKeyState(keyState);
      if (OnDragEnter) OnDragEnter(data_.get(), keyState, pt, effect);
    }
  } catch (...) {
  }
  return S_OK;
}

HRESULT TDropTarget::DragOver(DWORD keyState, POINTL pt, DWORD* effect) {
  try {
    if (!effect) return S_OK;
    if (!data_) {
      *effect = DROPEFFECT_NONE;
      return S_OK;
    }
    *effect = EffectFromKeyState(keyState);
    if (OnDragOver) OnDragOver(data_.get(), keyState, pt, effect);
  } catch (...) {
  }
  return S_OK;
}

HRESULT TDropTarget::DragLeave() {
  data_.reset();
  return S_OK;
}

HRESULT TDropTarget::Drop(IDataObject*, DWORD keyState, POINTL pt, DWORD* effect) {
  try {
    // The object kept since the drag entered is the one that counts.
    DWORD ignored = DROPEFFECT_NONE;
    DWORD* out = effect ? effect : &ignored;
    if (data_) {
      *out = EffectFromKeyState(keyState);
      if (OnDrop) OnDrop(data_.get(), keyState, pt, out);
    } else {
      *out = DROPEFFECT_NONE;
    }
  } catch (...) {
  }
  data_.reset();
  return S_OK;
}

}  // namespace pomaret
