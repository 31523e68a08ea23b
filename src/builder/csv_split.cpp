#include "builder/csv_split.h"

#include "platform/codepage.h"

namespace pomaret {

namespace {

// The first `c` on a character boundary, as FindFirstOccurrence finds it. The line is scanned once
// by hand: every line of both files passes through here nine times.
std::size_t FindChar(std::string_view s, char c) {
  for (std::size_t i = 0; i < s.size(); i += CharLength(static_cast<unsigned char>(s[i]))) {
    if (s[i] == c) return i;
  }
  return std::string_view::npos;
}

// The first closing pair '",' starting on a character boundary.
std::size_t FindClosingPair(std::string_view s) {
  for (std::size_t i = 0; i + 1 < s.size(); i += CharLength(static_cast<unsigned char>(s[i]))) {
    if (s[i] == '"' && s[i + 1] == ',') return i;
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
