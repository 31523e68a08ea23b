#include "builder/csv_split.h"

#include <cstring>

#include "platform/codepage.h"

namespace pomaret {

namespace {

// Whether byte `j` of `s` (which starts a character) starts one too, as a scan from the start
// that steps over double-byte characters finds it. A byte that is no lead byte ends a character,
// alone or as a trail byte; so only the lead bytes right before `j` count, paired up from the
// first of them, and an odd one out takes byte `j` as its trail.
bool OnBoundary(std::string_view s, std::size_t j) {
  std::size_t leads = 0;
  while (leads < j && IsLeadByte(static_cast<unsigned char>(s[j - 1 - leads]))) ++leads;
  return leads % 2 == 0;
}

// The first `c` on a character boundary, as FindFirstOccurrence finds it. The search runs at
// memchr's speed and only what it finds is checked for the boundary: every line of both files
// passes through here nine times.
std::size_t FindChar(std::string_view s, char c) {
  for (std::size_t from = 0; from < s.size();) {
    const void* hit = std::memchr(s.data() + from, c, s.size() - from);
    if (!hit) break;
    const auto j = static_cast<std::size_t>(static_cast<const char*>(hit) - s.data());
    if (OnBoundary(s, j)) return j;
    from = j + 1;
  }
  return std::string_view::npos;
}

// The first closing pair '",' starting on a character boundary.
std::size_t FindClosingPair(std::string_view s) {
  // Byte 0 is a boundary, and normally the opening quote: checked here, the search for the
  // closing quote starts after it.
  if (s.size() >= 2 && s[0] == '"' && s[1] == ',') return 0;
  for (std::size_t from = 1; from < s.size();) {
    const void* hit = std::memchr(s.data() + from, '"', s.size() - from);
    if (!hit) break;
    const auto j = static_cast<std::size_t>(static_cast<const char*>(hit) - s.data());
    if (j + 1 < s.size() && s[j + 1] == ',' && OnBoundary(s, j)) return j;
    from = j + 1;
  }
  return std::string_view::npos;
}

}  // namespace

SplitLine SplitCsvLine(std::string_view line) {
  SplitLine out;
  const std::size_t comma = FindChar(line, ',');
  if (comma != std::string_view::npos) {
    out.code = line.substr(0, comma);
    line.remove_prefix(comma + 1);
  }
  for (std::string_view& value : out.quoted) {
    const std::size_t close = FindClosingPair(line);
    if (close == std::string_view::npos) {
      // No closing pair: the value is empty and the line loses its first byte.
      line.remove_prefix(line.empty() ? 0 : 1);
      continue;
    }
    // The first byte (normally the opening quote) is dropped whatever it is.
    if (close >= 1) value = line.substr(1, close - 1);
    line.remove_prefix(close + 2);
  }
  return out;
}

}  // namespace pomaret
