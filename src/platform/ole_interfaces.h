// The four interfaces of drag and drop, with the methods and argument shapes of the OLE standard
// (advise sinks and target devices are never used here and stay opaque).
#pragma once

#include "platform/com_object.h"

namespace pomaret {

// Declares, as pure abstract classes over IUnknown, the four interfaces through which a drag
// source, a drop target and the dragged data talk, each naming its InterfaceId as kId; the
// advise-sink and STATDATA enumerator types are only forward-declared, so the data object can name
// them in signatures without defining them.
class IEnumFORMATETC;
class IAdviseSink;
class IEnumSTATDATA;

class IDataObject : public IUnknown {
 public:
  static constexpr InterfaceId kId = InterfaceId::DataObject;
  virtual HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT GetDataHere(const FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT QueryGetData(const FORMATETC* format) = 0;
  virtual HRESULT GetCanonicalFormatEtc(const FORMATETC* in, FORMATETC* out) = 0;
  // In OLE, a true release hands ownership of the medium to the data object.
  virtual HRESULT SetData(const FORMATETC* format, STGMEDIUM* medium, bool release) = 0;
  virtual HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) = 0;
  virtual HRESULT DAdvise(const FORMATETC* format, DWORD flags, IAdviseSink* sink,
                          DWORD* connection) = 0;
  virtual HRESULT DUnadvise(DWORD connection) = 0;
  virtual HRESULT EnumDAdvise(IEnumSTATDATA** out) = 0;
};

class IEnumFORMATETC : public IUnknown {
 public:
  static constexpr InterfaceId kId = InterfaceId::EnumFormatEtc;
  // Fills up to celt entries of rgelt and reports how many in fetched; in OLE, S_FALSE means fewer
  // than celt were left.
  virtual HRESULT Next(std::uint32_t celt, FORMATETC* rgelt, std::uint32_t* fetched) = 0;
  virtual HRESULT Skip(std::uint32_t celt) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumFORMATETC** out) = 0;
};

class IDropSource : public IUnknown {
 public:
  static constexpr InterfaceId kId = InterfaceId::DropSource;
  // In OLE, S_OK keeps the drag going, while DRAGDROP_S_DROP or DRAGDROP_S_CANCEL ends it.
  virtual HRESULT QueryContinueDrag(bool escapePressed, DWORD keyState) = 0;
  virtual HRESULT GiveFeedback(DWORD effect) = 0;
};

class IDropTarget : public IUnknown {
 public:
  static constexpr InterfaceId kId = InterfaceId::DropTarget;
  // In OLE, effect comes in as the effects the source allows and goes out as the one the target
  // would perform.
  virtual HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) = 0;
  virtual HRESULT DragOver(DWORD keyState, POINTL pt, DWORD* effect) = 0;
  virtual HRESULT DragLeave() = 0;
  virtual HRESULT Drop(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) = 0;
};

}  // namespace pomaret
