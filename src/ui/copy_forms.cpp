/*
 * Joins the parts a copy form selects into one text, in the fixed order mark, code, space,
 * address.
 */
#include "ui/copy_forms.h"

#include "platform/text_join.h"

namespace pomaret {

std::string FormText(CopyForm form, const std::string& code, const std::string& address) {
  std::string text;
  // Assigned rather than appended: the mark can only ever start the text.
  if (form.mark) text = kPostalMark;
  if (form.code) AppendAtCharBoundary(text, code);
  // The space depends only on the form, not on the texts; e.g. form {false, true, true} with an
  // empty address still ends in the space.
  if (form.code && form.address) AppendAtCharBoundary(text, kFullWidthSpace);
  if (form.address) AppendAtCharBoundary(text, address);
  return text;
}

}  // namespace pomaret
