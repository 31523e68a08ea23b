/*
 * Implements a data object whose offered formats are fixed when it is made and held in one shared
 * list, which every enumerator it hands out shares. GetData and GetDataHere first check the
 * request with QueryGetData and only then pass it to the subclass's RenderData. SetData and all
 * advise calls are refused. Each enumerator keeps its own position over the shared list, and a
 * clone starts from the position of the enumerator it was made from.
 */
#include "dnd/data_object.h"

#include <algorithm>
#include <new>

namespace pomaret {

// A negative count is taken as zero. The formats are copied into the list, so the caller's array
// need not outlive the object.
TDataObject::TDataObject(const FORMATETC* formats, int count)
    : FFormats(std::make_shared<const FormatList>(formats, formats + std::max(count, 0))),
      FCount(std::max(count, 0)) {}

HRESULT TDataObject::GetData(const FORMATETC* format, STGMEDIUM* medium) {
  try {
    if (!format || !medium) return E_POINTER;
    *medium = STGMEDIUM{TYMED_NULL, nullptr, nullptr};
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    return RenderData(format, medium, true);
  } catch (...) {
    return E_UNEXPECTED;
  }
}

// Unlike GetData, the medium is left as the caller filled it, because it describes the caller's
// own storage.
HRESULT TDataObject::GetDataHere(const FORMATETC* format, STGMEDIUM* medium) {
  try {
    if (!format || !medium) return E_POINTER;
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    return RenderData(format, medium, false);
  } catch (...) {
    return E_UNEXPECTED;
  }
}

HRESULT TDataObject::QueryGetData(const FORMATETC* format) {
  // For example, an offered TYMED_HGLOBAL | TYMED_ISTREAM matches a request for TYMED_HGLOBAL,
  // while a request for TYMED_FILE alone finds no match.
  if (!format) return DV_E_FORMATETC;
  // The target device and lindex are not compared; the storage kinds need only share one.
  const bool offered = std::any_of(FFormats->begin(), FFormats->end(), [&](const FORMATETC& f) {
    return f.cfFormat == format->cfFormat && f.dwAspect == format->dwAspect &&
           (f.tymed & format->tymed) != 0;
  });
  return offered ? S_OK : DV_E_FORMATETC;
}

HRESULT TDataObject::GetCanonicalFormatEtc(const FORMATETC* in, FORMATETC* out) {
  if (!in || !out) return E_POINTER;
  *out = *in;
  // The canonical form is the same format with no target device, and DATA_S_SAMEFORMATETC tells
  // the caller that `out` differs from `in` in nothing else.
  out->ptd = nullptr;
  return DATA_S_SAMEFORMATETC;
}

HRESULT TDataObject::SetData(const FORMATETC*, STGMEDIUM*, bool) { return E_NOTIMPL; }

HRESULT TDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (direction != DATADIR_GET) return E_NOTIMPL;
  // The enumerator starts at the first format, and the reference added below is the caller's. If
  // allocation fails, the caller gets a null pointer and E_NOTIMPL.
  auto* e = new (std::nothrow) TEnumFormatEtc(FFormats, FCount, 0);
  if (!e) return E_NOTIMPL;
  e->AddRef();
  *out = e;
  return S_OK;
}

HRESULT TDataObject::DAdvise(const FORMATETC*, DWORD, IAdviseSink*, DWORD*) {
  return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT TDataObject::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }

HRESULT TDataObject::EnumDAdvise(IEnumSTATDATA** out) {
  if (out) *out = nullptr;
  return OLE_E_ADVISENOTSUPPORTED;
}

TEnumFormatEtc::TEnumFormatEtc(std::shared_ptr<const FormatList> formats, int count, int index)
    : FFormats(std::move(formats)),
      FCount(std::clamp(count, 0, static_cast<int>(FFormats->size()))),
      FIndex(std::clamp(index, 0, FCount)) {}

HRESULT TEnumFormatEtc::Next(std::uint32_t celt, FORMATETC* rgelt, std::uint32_t* fetched) {
  std::uint32_t copied = 0;
  if (rgelt) {
    while (copied < celt && FIndex < FCount) rgelt[copied++] = (*FFormats)[FIndex++];
  }
  if (fetched) *fetched = copied;
  // For example, with 3 formats, index 2 and celt 5, one format is copied, `fetched` becomes 1 and
  // the answer is S_FALSE.
  return copied == celt ? S_OK : S_FALSE;
}

HRESULT TEnumFormatEtc::Skip(std::uint32_t celt) {
  // The clamp keeps FCount - FIndex from going negative. With 3 formats left, Skip(3) answers S_OK
  // and stops at the end, while Skip(4) also stops at the end but answers S_FALSE.
  if (celt > static_cast<std::uint32_t>(FCount - FIndex)) {
    FIndex = FCount;
    return S_FALSE;
  }
  FIndex += static_cast<int>(celt);
  return S_OK;
}

HRESULT TEnumFormatEtc::Reset() {
  FIndex = 0;
  return S_OK;
}

HRESULT TEnumFormatEtc::Clone(IEnumFORMATETC** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // The clone shares the list and keeps this enumerator's current position.
  auto* e = new (std::nothrow) TEnumFormatEtc(FFormats, FCount, FIndex);
  if (!e) return E_OUTOFMEMORY;
  e->AddRef();
  *out = e;
  return S_OK;
}

}  // namespace pomaret
