#include "platform/text_join.h"

#include "platform/codepage.h"

namespace pomaret {

bool EndsInLoneLeadByte(std::string_view text) {
  // A trail byte may itself look like a lead byte, so only a walk from the start tells them apart.
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t width = CharLength(static_cast<unsigned char>(text[i]));
    if (i + width > text.size()) return true;
    i += width;
  }
  return false;
}

void AppendAtCharBoundary(std::string& text, std::string_view part) {
  if (part.empty()) return;
  if (EndsInLoneLeadByte(text)) text.pop_back();
  text.append(part);
}

}  // namespace pomaret
