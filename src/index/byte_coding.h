// The two field kinds every index record is built from: a little-endian u32 assembled from bytes
// and the fixed-capacity string str[n] (a length byte, then n bytes). Both are plain bytes, so a
// record struct made of them has no padding and is copied to and from files with memcpy.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace pomaret {

struct U32Le {
  std::uint8_t b[4];

  std::uint32_t Get() const {
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
  }
  void Set(std::uint32_t v) {
    b[0] = static_cast<std::uint8_t>(v);
    b[1] = static_cast<std::uint8_t>(v >> 8);
    b[2] = static_cast<std::uint8_t>(v >> 16);
    b[3] = static_cast<std::uint8_t>(v >> 24);
  }
};

template <std::size_t N>
struct Str {
  static_assert(N < 256, "the length byte holds at most 255");
  std::uint8_t len;
  std::uint8_t text[N];

  // Stores the first N bytes of `v`, cut byte-wise even inside a double-byte character, and
  // zero-fills the rest of the field.
  void Set(std::string_view v) {
    const std::size_t n = std::min(v.size(), N);
    len = static_cast<std::uint8_t>(n);
    // An empty view may carry no pointer at all, which memcpy must not be given even for 0 bytes.
    if (n) std::memcpy(text, v.data(), n);
    std::memset(text + n, 0, N - n);
  }
  // The text; a length byte beyond the capacity (a damaged file) is taken as the capacity.
  std::string_view View() const {
    return {reinterpret_cast<const char*>(text), std::min<std::size_t>(len, N)};
  }
  std::string Get() const { return std::string(View()); }
};

// Byte-wise text order: unsigned bytes, first difference decides, a prefix sorts first.
inline int CompareBytes(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  const int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
  if (c != 0) return c < 0 ? -1 : 1;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace pomaret
