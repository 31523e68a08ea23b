// TDataObject: a data object over a list of offered formats that leaves producing the data to a
// subclass (RenderData); TEnumFormatEtc: the enumerator of such a list.
#pragma once

#include <memory>
#include <vector>

#include "platform/ole_interfaces.h"

namespace pomaret {

using FormatList = std::vector<FORMATETC>;

class TDataObject : public ComObject<IDataObject> {
 public:
  TDataObject(const FORMATETC* formats, int count);

  HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT GetDataHere(const FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT QueryGetData(const FORMATETC* format) override;
  HRESULT GetCanonicalFormatEtc(const FORMATETC* in, FORMATETC* out) override;
  HRESULT SetData(const FORMATETC* format, STGMEDIUM* medium, bool release) override;
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override;
  HRESULT DAdvise(const FORMATETC* format, DWORD flags, IAdviseSink* sink,
                  DWORD* connection) override;
  HRESULT DUnadvise(DWORD connection) override;
  HRESULT EnumDAdvise(IEnumSTATDATA** out) override;

 protected:
  // Fills `medium` for a format that QueryGetData accepted; `allocate` is true when the object
  // provides the storage (GetData), false when the caller did (GetDataHere).
  virtual HRESULT RenderData(const FORMATETC* format, STGMEDIUM* medium, bool allocate) = 0;

  // Shared with the enumerators made from it, so an enumerator stays valid after the object goes.
  std::shared_ptr<const FormatList> FFormats;
  int FCount;
};

class TEnumFormatEtc final : public ComObject<IEnumFORMATETC> {
 public:
  TEnumFormatEtc(std::shared_ptr<const FormatList> formats, int count, int index);

  HRESULT Next(std::uint32_t celt, FORMATETC* rgelt, std::uint32_t* fetched) override;
  HRESULT Skip(std::uint32_t celt) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumFORMATETC** out) override;

 private:
  std::shared_ptr<const FormatList> FFormats;
  int FCount;
  int FIndex;
};

}  // namespace pomaret
