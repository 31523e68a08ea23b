// UTF-8 to code page 932, one character at a time, usable while compiling: the messages are
// written in UTF-8 and converted by the compiler (Cp932Literal), so no program converts them
// each time it starts; Utf8ToCp932 converts with the same steps at run time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

// The tables, written at build time by codepage_tables_generator from iconv's answers.
#include "codepage_encode_tables.inc"

namespace pomaret::cp932 {

// Length of the UTF-8 sequence starting at `s[0]` when its lead and continuation bytes have the
// right shape, otherwise 1: how much a malformed sequence's one '?' stands for.
constexpr std::size_t Utf8SequenceLength(std::string_view s) {
  const auto b = static_cast<unsigned char>(s[0]);
  const std::size_t n = b < 0x80           ? 1
                        : (b >> 5) == 0x6  ? 2
                        : (b >> 4) == 0xE  ? 3
                        : (b >> 3) == 0x1E ? 4
                                           : 1;
  if (n > s.size()) return 1;
  for (std::size_t i = 1; i < n; ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 1;
  }
  return n;
}

// The code point of the well-formed UTF-8 sequence of `n` bytes at `s[0]` (RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF), or -1.
constexpr long DecodeUtf8(std::string_view s, std::size_t n) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  if (n == 1) return byte(0) < 0x80 ? byte(0) : -1;
  constexpr long kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  long cp = n == 2 ? byte(0) & 0x1F : n == 3 ? byte(0) & 0x0F : byte(0) & 0x07;
  for (std::size_t i = 1; i < n; ++i) cp = cp << 6 | (byte(i) & 0x3F);
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return cp;
}

// Puts the code page 932 bytes of `cp` at `put` and returns how many (0 to 2); -1 when code
// page 932 lacks it.
constexpr int PutCp932(long cp, char* put) {
  if (cp < 0x10000) {
    const char16_t code = cp932_tables::kCode[cp932_tables::kBlockOf[cp >> 8]][cp & 0xFF];
    if (code == cp932_tables::kNone) return -1;
    int n = 0;
    if (code >= 0x100) put[n++] = static_cast<char>(code >> 8);
    put[n++] = static_cast<char>(code & 0xFF);
    return n;
  }
  const auto* end = std::end(cp932_tables::kAstral);
  const auto* it = std::lower_bound(std::begin(cp932_tables::kAstral), end, cp,
                                    [](const auto& a, long c) { return a.codePoint < c; });
  if (it == end || it->codePoint != static_cast<char32_t>(cp)) return -1;
  std::copy_n(it->bytes, it->length, put);
  return it->length;
}

}  // namespace pomaret::cp932

namespace pomaret {

// A UTF-8 string literal in code page 932, converted by the compiler; a character that code
// page 932 lacks stops the build. Becomes a std::string where one is wanted:
//   inline const std::string kSaved = Cp932Literal("保存しました");
template <std::size_t N>
struct Cp932Literal {
  char bytes[N] = {};  // no character grows: N bytes of UTF-8 give at most N - 1
  std::size_t size = 0;

  consteval Cp932Literal(const char (&utf8)[N]) {
    const std::string_view text(utf8, N - 1);
    for (std::size_t i = 0; i < text.size();) {
      const std::size_t n = cp932::Utf8SequenceLength(text.substr(i));
      const long cp = cp932::DecodeUtf8(text.substr(i), n);
      const int put = cp < 0 ? -1 : cp932::PutCp932(cp, bytes + size);
      if (put < 0) throw "a message holds a character that code page 932 lacks";
      size += static_cast<std::size_t>(put);
      i += n;
    }
  }

  operator std::string() const { return std::string(bytes, size); }
  constexpr std::string_view View() const { return {bytes, size}; }
};

}  // namespace pomaret
