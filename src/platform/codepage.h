// Code page 932 (Shift-JIS, Microsoft's mapping): the byte-level rules the engine counts by,
// and the one place where engine text meets Unicode.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pomaret {

// True for a byte that starts a double-byte character (0x81-0x9F, 0xE0-0xFC).
constexpr bool IsLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Bytes of the character that starts with `b`: 2 for a lead byte, else 1. A table, because the
// scans that step through text character by character are the builder's hottest loops.
struct CharLengthTable {
  unsigned char length[256];
  constexpr CharLengthTable() : length() {
    for (int b = 0; b < 256; ++b) length[b] = IsLeadByte(static_cast<unsigned char>(b)) ? 2 : 1;
  }
};
inline constexpr CharLengthTable kCharLength;
constexpr std::size_t CharLength(unsigned char b) { return kCharLength.length[b]; }
// Bytes of the character at `i` of `text`; a lead byte at the very end, left by a cut field, is a
// character of one byte.
constexpr std::size_t CharLengthAt(std::string_view text, std::size_t i) {
  const std::size_t width = CharLength(static_cast<unsigned char>(text[i]));
  return width <= text.size() - i ? width : text.size() - i;
}

// Position (0-based) of the first occurrence of `pattern` in `text` that starts on a character
// boundary: the scan steps over both bytes of a double-byte character, so a match never starts on
// a trail byte. npos when absent or when `pattern` is empty.
std::size_t FindFirstOccurrence(std::string_view text, std::string_view pattern);

// `text` without the bytes 0x00 to 0x20 (spaces and control characters) at either end.
std::string_view TrimControlBytes(std::string_view text);

// Byte-wise substring test (no regard for character boundaries).
bool ContainsBytes(std::string_view text, std::string_view pattern);

// Well-formed UTF-8 by RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF. The
// converter would take a malformed sequence as a character it lacks, which misleads the user.
bool IsValidUtf8(std::string_view s);

// The largest position not after `pos` that does not split a UTF-8 sequence: where a UTF-8 text
// may be cut short. `pos` itself when it is at or past the end.
std::size_t Utf8CutPoint(std::string_view s, std::size_t pos);

// Code page 932 to UTF-8; a byte sequence that does not convert (such as a lone lead byte left by
// a cut field) becomes U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);
// The same, appended to `out`: a listing converts into one buffer without a string per cell.
void AppendUtf8(std::string_view cp932, std::string& out);

// UTF-8 to code page 932. A character that code page 932 lacks, or a malformed UTF-8 sequence,
// becomes '?'; `lossless` (when given) tells whether that happened.
std::string Utf8ToCp932(std::string_view utf8, bool* lossless = nullptr);

}  // namespace pomaret
