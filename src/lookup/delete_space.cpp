#include "lookup/delete_space.h"

#include <algorithm>

#include "platform/codepage.h"

namespace pomaret {

void Sub_DeleteSpace(std::string& text) {
  // Removing a whole character keeps every later character boundary where it was, so one forward
  // pass removes what repeated first-occurrence searches would.
  std::size_t out = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t width = CharLengthAt(text, i);
    const bool fullWidthSpace = width == 2 && b == 0x81 && text[i + 1] == '\x40';
    if (!fullWidthSpace) {
      for (std::size_t k = 0; k < width; ++k) text[out++] = text[i + k];
    }
    i += width;
  }
  text.resize(out);
  // Half-width spaces go byte-wise, also where a space follows a lead byte.
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
}

}  // namespace pomaret
