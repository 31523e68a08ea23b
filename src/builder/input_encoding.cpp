#include "builder/input_encoding.h"

#include <algorithm>
#include <cstdint>

#include "builder/builder_texts.h"
#include "platform/codepage.h"

namespace pomaret {

namespace {

bool IsUtf8WithNonAscii(std::string_view s) {
  const bool nonAscii =
      std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  return nonAscii && IsValidUtf8(s);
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
