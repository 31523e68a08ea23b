#include "builder/csv_split.h"

#include "platform/codepage.h"

namespace pomaret {

SplitLine SplitCsvLine(std::string_view line) {
  SplitLine out;
  const std::size_t comma = FindFirstOccurrence(line, ",");
  if (comma != std::string_view::npos) {
    out.code.assign(line.substr(0, comma));
    line.remove_prefix(comma + 1);
  }
  for (std::string& value : out.quoted) {
    const std::size_t close = FindFirstOccurrence(line, "\",");
    if (close == std::string_view::npos) {
      // No closing pair: the value is empty and the line loses its first byte.
      line.remove_prefix(line.empty() ? 0 : 1);
      continue;
    }
    // The first byte (normally the opening quote) is dropped whatever it is.
    if (close >= 1) value.assign(line.substr(1, close - 1));
    line.remove_prefix(close + 2);
  }
  return out;
}

}  // namespace pomaret
