// Which column of a CSV file holds the addresses, and whether its first record is a header, told
// from what its first records hold: the column whose texts resolve as addresses, the header's
// name only breaking a tie. A file whose first record resolves as an address has no header.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pomaret {

class LookupSession;

struct BatchColumnGuess {
  std::size_t column = 0;  // from 0
  bool header = true;
  // Some record of the column resolved as an address; false: only a name (or nothing) chose it.
  bool byContent = false;
};

// `rows`: the file's first records in UTF-8, as PreviewCsv gives them. With `header` given, the
// first record is taken as the caller says instead of by its content.
BatchColumnGuess GuessAddressColumn(const std::vector<std::vector<std::string>>& rows,
                                    LookupSession& session, const bool* header = nullptr);

// Whether a header names an address column (住所, 所在地, address, ...).
bool NamesAddress(const std::string& header);

}  // namespace pomaret
