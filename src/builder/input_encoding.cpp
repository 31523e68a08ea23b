#include "builder/input_encoding.h"

#include <cstdint>
#include <cstring>

#include "builder/builder_texts.h"
#include "platform/codepage.h"

namespace pomaret {

namespace {

// The first byte of `s` that is not ASCII, eight bytes at a time; s.size() when there is none.
std::size_t SkipAscii(std::string_view s) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  std::size_t i = 0;
  for (std::uint64_t word; i + sizeof word <= s.size(); i += sizeof word) {
    std::memcpy(&word, s.data() + i, sizeof word);
    if (word & kHighBits) break;
  }
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  return i;
}

// Code page 932 by byte class, a double-byte character taken in one step: every line of both
// files passes through here, most of it Japanese text. Each step's branch is predicted, so the
// steps overlap; a table of states chained from byte to byte took twice as long, though with
// fewer instructions.
enum Cp932Class : std::uint8_t { kSingleByte, kLeadByte, kNoCharacter };

struct Cp932Classes {
  std::uint8_t of[256];
  bool trail[256];
  constexpr Cp932Classes() : of(), trail() {
    for (int b = 0; b < 256; ++b) {
      const auto byte = static_cast<unsigned char>(b);
      const bool single = !(b == 0x80 || b == 0xA0 || b >= 0xFD);
      of[b] = IsLeadByte(byte) ? kLeadByte : single ? kSingleByte : kNoCharacter;
      trail[b] = !(b < 0x40 || b == 0x7F || b > 0xFC);
    }
  }
};
constexpr Cp932Classes kCp932;

// Whether `text` is whole characters of code page 932, every byte one the code page has.
bool IsCp932(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  while (p != end) {
    const std::uint8_t c = kCp932.of[*p];
    if (c == kSingleByte) {
      ++p;
      continue;
    }
    if (c == kNoCharacter || end - p < 2 || !kCp932.trail[p[1]]) return false;
    p += 2;
  }
  return true;
}

}  // namespace

LineEncoding ClassifyLine(std::string_view line) {
  const std::size_t firstNonAscii = SkipAscii(line);
  if (firstNonAscii == line.size()) return LineEncoding::Cp932;
  // Japanese text in code page 932 is never valid UTF-8: its lead bytes 0x81-0x9F and its
  // half-width katakana are UTF-8 continuation bytes standing alone. The ASCII before the first
  // other byte is valid in both.
  if (IsValidUtf8(line.substr(firstNonAscii))) return LineEncoding::Utf8;
  return IsCp932(line.substr(firstNonAscii)) ? LineEncoding::Cp932 : LineEncoding::NotCp932;
}

std::string EncodingMessage(LineEncoding encoding, const std::string& fileName,
                            std::uint64_t lineNumber) {
  const std::string where = "\"" + fileName + "\" " + std::to_string(lineNumber);
  return where +
         (encoding == LineEncoding::Utf8 ? builder_text::kUtf8Input : builder_text::kNotCp932Input);
}

}  // namespace pomaret
