// TDropSource: ends a drag when the left button is released, cancels it on Escape.
#pragma once

#include "platform/ole_interfaces.h"

namespace pomaret {

class TDropSource final : public ComObject<IDropSource> {
 public:
  HRESULT QueryContinueDrag(bool escapePressed, DWORD keyState) override;
  HRESULT GiveFeedback(DWORD effect) override;
};

}  // namespace pomaret
