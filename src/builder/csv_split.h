// The splitting rule of the published CSV lines: an unquoted first field, then eight quoted
// fields each ended by the first `",` pair on a character boundary. There is no unquoting, and a
// line of any content gives some values (possibly empty), never an error.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace pomaret {

// Views into the line that was split: valid while that line is.
struct SplitLine {
  std::string_view code;                   // the text before the first comma
  std::array<std::string_view, 8> quoted;  // the eight quoted fields in line order
};

SplitLine SplitCsvLine(std::string_view line);

// Field positions in SplitLine::quoted.
namespace ken_all_field {
enum { kOldCode, kPostalCode, kPrefKana, kCityKana, kKana, kPrefName, kCityName, kName };
}
namespace jigyosyo_field {
enum { kKana, kName, kPrefName, kCityName, kTown, kBlock, kPostalCode, kOldCode };
}

}  // namespace pomaret
