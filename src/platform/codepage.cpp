// Conversion rides on glibc's iconv "CP932", which follows Microsoft's table (unlike "SHIFT_JIS").
#include "platform/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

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

// One converter per direction and thread; iconv descriptors carry shift state and are not
// thread-safe, and opening one costs more than a short conversion.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv lacks CP932");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as it can; returns false at an input sequence it cannot take, leaving `in`
  // there. Output goes to `out`.
  bool Run(std::string_view& in, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buf[4096];
    while (!in.empty()) {
      char* src = const_cast<char*>(in.data());
      std::size_t srcLeft = in.size();
      char* dst = buf;
      std::size_t dstLeft = sizeof buf;
      const std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      const int err = errno;
      out.append(buf, static_cast<std::size_t>(dst - buf));
      in.remove_prefix(in.size() - srcLeft);
      if (r == static_cast<std::size_t>(-1) && err != E2BIG) return false;
    }
    return true;
  }

 private:
  iconv_t cd_;
};

// Length of the UTF-8 sequence starting at `s` when it is well formed, otherwise 1.
std::size_t Utf8SequenceLength(std::string_view s) {
  const auto b = static_cast<unsigned char>(s[0]);
  std::size_t n = b < 0x80           ? 1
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

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  thread_local Converter conv("UTF-8", "CP932");
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  while (!conv.Run(cp932, out)) {
    out += "\xEF\xBF\xBD";
    // A lead byte whose trail byte is invalid loses only the lead byte, so the next character
    // still converts.
    cp932.remove_prefix(1);
  }
  return out;
}

namespace {

// The bytes of `s` up to about `limit` that end on the start of a UTF-8 sequence (or at its end).
std::size_t Utf8Window(std::string_view s, std::size_t limit) {
  if (s.size() <= limit) return s.size();
  std::size_t n = limit;
  while (n > 1 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return n;
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8, bool* lossless) {
  thread_local Converter conv("CP932", "UTF-8");
  std::string out;
  out.reserve(utf8.size());
  bool clean = true;
  // glibc decodes far ahead of a character CP932 lacks before it reports it, and that work is
  // lost at each such character: over a whole text that took seconds per megabyte. Small windows
  // bound the loss.
  constexpr std::size_t kWindow = 64;
  while (!utf8.empty()) {
    std::string_view window = utf8.substr(0, Utf8Window(utf8, kWindow));
    const std::size_t size = window.size();
    const bool converted = conv.Run(window, out);
    utf8.remove_prefix(size - window.size());
    if (converted) continue;
    clean = false;
    out += '?';
    utf8.remove_prefix(Utf8SequenceLength(utf8));
  }
  if (lossless) *lossless = clean;
  return out;
}

}  // namespace pomaret
