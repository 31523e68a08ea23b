// The address a row is handed on as: prefecture, municipality and place in one run, then an
// office's name after a full-width space.
#pragma once

#include <string>

namespace pomaret {

class TStringGrid;

// `place` is the row's place as the caller hands it on (with or without its notes).
std::string AddressOfRow(const TStringGrid& grid, int row, const std::string& place);

}  // namespace pomaret
