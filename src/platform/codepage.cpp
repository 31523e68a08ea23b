// Conversion follows glibc's iconv "CP932", Microsoft's table (unlike "SHIFT_JIS"), through
// tables taken from it at build time.
#include "platform/codepage.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

// The tables, written at build time by codepage_tables_generator from iconv's answers.
#include "codepage_decode_tables.inc"
#include "platform/cp932_encode.h"

namespace pomaret {

std::size_t FindFirstOccurrence(std::string_view text, std::string_view pattern) {
  // Most searches find nothing at all; the library's byte search rejects those quickly.
  if (pattern.empty() || text.find(pattern) == std::string_view::npos)
    return std::string_view::npos;
  const std::size_t last = text.size() - pattern.size();
  const char first = pattern[0];
  for (std::size_t i = 0; i <= last; i += CharLength(static_cast<unsigned char>(text[i]))) {
    if (text[i] == first && text.compare(i, pattern.size(), pattern) == 0) return i;
  }
  return std::string_view::npos;
}

std::string_view TrimControlBytes(std::string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20) --e;
  return text.substr(b, e - b);
}

bool ContainsBytes(std::string_view text, std::string_view pattern) {
  return text.find(pattern) != std::string_view::npos;
}

namespace {

constexpr const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Puts a character packed by the tables: its bytes in one store, then steps over them.
static_assert(std::endian::native == std::endian::little, "the tables pack for little-endian");
inline char* PutPacked(std::uint32_t packed, char* out) {
  std::memcpy(out, &packed, 4);
  return out + (packed >> 24);
}

}  // namespace

void AppendUtf8(std::string_view cp932, std::string& out) {
  // Converted through a buffer on the stack, so that `out` grows by what it receives: sizing it
  // for the worst case (three bytes a byte) and back cost more than the conversion itself.
  char buffer[1024];
  char* const full = buffer + sizeof buffer - 4;  // no room left for one more packed store
  char* put = buffer;
  const auto* in = reinterpret_cast<const unsigned char*>(cp932.data());
  const auto* end = in + cp932.size();
  while (in < end) {
    if (put > full) {
      out.append(buffer, static_cast<std::size_t>(put - buffer));
      put = buffer;
    }
    if (const std::uint32_t single = cp932_tables::kSingleUtf8[*in]) {
      put = PutPacked(single, put);
      ++in;
      continue;
    }
    const unsigned char row = cp932_tables::kLeadRow[*in];
    const std::uint32_t paired =
        row != 0xFF && end - in >= 2 ? cp932_tables::kPairUtf8[row][in[1]] : 0;
    if (paired) {
      put = PutPacked(paired, put);
      in += 2;
      continue;
    }
    // A lead byte whose trail byte is invalid loses only the lead byte, so the next character
    // still converts.
    put = std::copy_n(kReplacement, 3, put);
    ++in;
  }
  out.append(buffer, static_cast<std::size_t>(put - buffer));
}

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string out;
  AppendUtf8(cp932, out);
  return out;
}

std::string Utf8ToCp932(std::string_view utf8, bool* lossless) {
  // No sequence yields more bytes than it has: a character gives one or two, the rest one '?'.
  std::string out(utf8.size(), '\0');
  char* put = out.data();
  bool clean = true;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80 && cp932_tables::kCode[cp932_tables::kBlockOf[0]][b] == b) {
      *put++ = static_cast<char>(b);
      ++i;
      continue;
    }
    const std::string_view rest = utf8.substr(i);
    const std::size_t n = cp932::Utf8SequenceLength(rest);
    const long cp = cp932::DecodeUtf8(rest, n);
    // A variation selector asks for a glyph of the kanji before it; code page 932 has one glyph.
    if ((cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0100 && cp <= 0xE01EF)) {
      i += n;
      continue;
    }
    const int bytes = cp < 0 ? -1 : cp932::PutCp932(cp, put);
    if (bytes >= 0) {
      put += bytes;
    } else {
      clean = false;
      *put++ = '?';
    }
    i += n;
  }
  out.resize(static_cast<std::size_t>(put - out.data()));
  if (lossless) *lossless = clean;
  return out;
}

bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = cp932::Utf8SequenceLength(s.substr(i));
    if (cp932::DecodeUtf8(s.substr(i), n) < 0) return false;
    i += n;
  }
  return true;
}

std::size_t Utf8CutPoint(std::string_view s, std::size_t pos) {
  if (pos >= s.size()) return pos;
  while (pos > 0 && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) --pos;
  return pos;
}

}  // namespace pomaret
