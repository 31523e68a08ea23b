#include "dnd/data_types.h"

#include <cstring>

#include "platform/global_memory.h"

namespace pomaret {

TTextDataObject::TTextDataObject(std::string text)
    : TDataObject(&kTextFormat, 1), FText(std::move(text)) {}

HRESULT TTextDataObject::RenderData(const FORMATETC*, STGMEDIUM* medium, bool allocate) {
  // The text is never written into storage that the caller supplies.
  if (!allocate) return E_NOTIMPL;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, FText.size() + 1);
  if (!block) return STG_E_MEDIUMFULL;
  std::memcpy(GlobalLock(block), FText.data(), FText.size());  // the zeroed last byte ends it
  GlobalUnlock(block);
  medium->hGlobal = block;
  medium->tymed = TYMED_HGLOBAL;
  return S_OK;
}

void GetTextFromDataObject(IDataObject* data, std::string& text) {
  if (!data) return;
  const ComPtr<IDataObject> hold(data);
  FORMATETC format = kTextFormat;
  STGMEDIUM medium{TYMED_NULL, nullptr, nullptr};
  if (data->GetData(&format, &medium) != S_OK) return;
  if (!medium.hGlobal) {
    text.clear();
  } else {
    const auto* bytes = static_cast<const char*>(GlobalLock(medium.hGlobal));
    // A block without a NUL byte is read to its end and never beyond.
    const std::size_t size = GlobalSize(medium.hGlobal);
    const void* nul = bytes ? std::memchr(bytes, 0, size) : nullptr;
    text.assign(bytes ? bytes : "",
                nul ? static_cast<const char*>(nul) - bytes : (bytes ? size : 0));
    GlobalUnlock(medium.hGlobal);
  }
  ReleaseStgMedium(&medium);
}

}  // namespace pomaret
