#include "builder/input_encoding.h"

#include <cstdint>

#include "builder/builder_texts.h"
#include "platform/codepage.h"

namespace pomaret {

namespace {

bool IsUtf8WithNonAscii(std::string_view s) {
  bool nonAscii = false;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t extra = 0;
    std::uint32_t min = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      extra = 1, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3, min = 0x10000;
    } else {
      return false;
    }
    if (i + extra >= s.size()) return false;
    std::uint32_t cp = b & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    nonAscii = true;
    i += extra + 1;
  }
  return nonAscii;
}

bool IsCp932(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (IsLeadByte(b)) {
      if (i + 1 >= s.size()) return false;
      const auto t = static_cast<unsigned char>(s[++i]);
      if (t < 0x40 || t == 0x7F || t > 0xFC) return false;
    } else if (b == 0x80 || b == 0xA0 || b >= 0xFD) {
      return false;
    }
  }
  return true;
}

}  // namespace

LineEncoding ClassifyLine(std::string_view line) {
  // Japanese text in code page 932 is never valid UTF-8: its lead bytes 0x81-0x9F and its
  // half-width katakana are UTF-8 continuation bytes standing alone.
  if (IsUtf8WithNonAscii(line)) return LineEncoding::Utf8;
  return IsCp932(line) ? LineEncoding::Cp932 : LineEncoding::NotCp932;
}

std::string EncodingMessage(LineEncoding encoding, const std::string& fileName,
                            std::uint64_t lineNumber) {
  const std::string where = "\"" + fileName + "\" " + std::to_string(lineNumber);
  return where +
         (encoding == LineEncoding::Utf8 ? builder_text::kUtf8Input : builder_text::kNotCp932Input);
}

}  // namespace pomaret
