// TDropTarget: accepts a drag whose data object offers one of its formats, answers the effect
// that the keys held ask for, and hands the drop to its OnDrop handler.
#pragma once

#include <functional>
#include <memory>

#include "dnd/data_object.h"

namespace pomaret {

class TDropTarget final : public ComObject<IDropTarget> {
 public:
  using Handler = std::function<void(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect)>;

  TDropTarget(const FORMATETC* formats, int count);
  ~TDropTarget() override;

  Handler OnDragEnter;
  Handler OnDragOver;
  Handler OnDrop;

  HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) override;
  HRESULT DragOver(DWORD keyState, POINTL pt, DWORD* effect) override;
  HRESULT DragLeave() override;
  HRESULT Drop(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) override;

  // Move without Ctrl, copy with Ctrl, link with Ctrl and Shift; no other key counts.
  static DWORD EffectFromKeyState(DWORD keyState);

  // The data object of the drag over the window now, if it offers an accepted format.
  IDataObject* FDataObject() const { return data_.get(); }

 private:
  FormatList FFormats;
  int FCount;
  ComPtr<IDataObject> data_;
};

}  // namespace pomaret
