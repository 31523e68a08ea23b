#include "dnd/drop_source.h"

namespace pomaret {

HRESULT TDropSource::QueryContinueDrag(bool escapePressed, DWORD keyState) {
  // The button comes first: Escape held at the moment of release still drops.
  if (!(keyState & MK_LBUTTON)) return DRAGDROP_S_DROP;
  if (escapePressed) return DRAGDROP_S_CANCEL;
  return S_OK;
}

HRESULT TDropSource::GiveFeedback(DWORD) { return DRAGDROP_S_USEDEFAULTCURSORS; }

}  // namespace pomaret
