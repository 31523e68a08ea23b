#include "ui/copy_forms.h"

#include "platform/text_join.h"

namespace pomaret {

bool HasCode(CopyForm f) { return f != CopyForm::Address; }

bool HasAddress(CopyForm f) {
  return f == CopyForm::Address || f == CopyForm::CodeAndAddress ||
         f == CopyForm::MarkCodeAndAddress;
}

std::string FormText(CopyForm form, const std::string& code, const std::string& address) {
  if (form == CopyForm::Address) return address;
  std::string text;
  if (form == CopyForm::MarkAndCode || form == CopyForm::MarkCodeAndAddress) text = kPostalMark;
  AppendAtCharBoundary(text, code);
  if (HasAddress(form)) {
    AppendAtCharBoundary(text, kFullWidthSpace);
    AppendAtCharBoundary(text, address);
  }
  return text;
}

}  // namespace pomaret
