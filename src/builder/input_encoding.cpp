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

// Code page 932 as a machine of three states, one table lookup per byte: every line of both files
// passes through here, most of it Japanese text.
enum Cp932State : std::uint8_t { kAtCharacter, kAfterLeadByte, kRefused };

struct Cp932Machine {
  std::uint8_t next[3][256];
  constexpr Cp932Machine() : next() {
    for (int b = 0; b < 256; ++b) {
      const auto byte = static_cast<unsigned char>(b);
      const bool single = !(b == 0x80 || b == 0xA0 || b >= 0xFD);
      next[kAtCharacter][b] = IsLeadByte(byte) ? kAfterLeadByte : single ? kAtCharacter : kRefused;
      next[kAfterLeadByte][b] = (b < 0x40 || b == 0x7F || b > 0xFC) ? kRefused : kAtCharacter;
      next[kRefused][b] = kRefused;
    }
  }
};
constexpr Cp932Machine kCp932;

// Whether `text` is whole characters of code page 932, every byte one the code page has.
bool IsCp932(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::uint8_t state = kAtCharacter;
  std::size_t i = 0;
  // Four bytes a step: the loop's own work would otherwise cost as much as the lookups.
  for (; i + 4 <= n; i += 4) {
    state = kCp932.next[state][p[i]];
    state = kCp932.next[state][p[i + 1]];
    state = kCp932.next[state][p[i + 2]];
    state = kCp932.next[state][p[i + 3]];
  }
  for (; i < n; ++i) state = kCp932.next[state][p[i]];
  return state == kAtCharacter;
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
