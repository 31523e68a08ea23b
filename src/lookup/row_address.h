// The address a row is handed on as: prefecture, municipality and place in one run, then an
// office's name after a full-width space.
#pragma once

#include <string>
#include <string_view>

namespace pomaret {

class TStringGrid;

// `place` is the row's place as the caller hands it on (with or without its notes).
std::string AddressOfRow(const TStringGrid& grid, int row, const std::string& place);
// The same from its parts: `office` empty for a town area.
std::string AddressOf(std::string_view prefecture, std::string_view municipality,
                      std::string_view place, std::string_view office);

}  // namespace pomaret
