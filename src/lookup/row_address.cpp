/*
 * Builds a row's address text by appending the prefecture, municipality and place at character
 * boundaries. An office name follows after a full-width space only when one is given. AddressOfRow
 * takes grid columns 1, 2 and 4.
 */
#include "lookup/row_address.h"

#include "lookup/lookup_texts.h"
#include "platform/string_grid.h"
#include "platform/text_join.h"

namespace pomaret {

std::string AddressOfRow(const TStringGrid& grid, int row, const std::string& place) {
  return AddressOf(grid.Cells(1, row), grid.Cells(2, row), place, grid.Cells(4, row));
}

std::string AddressOf(std::string_view prefecture, std::string_view municipality,
                      std::string_view place, std::string_view office) {
  std::string text(prefecture);
  AppendAtCharBoundary(text, municipality);
  AppendAtCharBoundary(text, place);
  if (!office.empty()) {
    AppendAtCharBoundary(text, lookup_text::kFullWidthSpace);
    AppendAtCharBoundary(text, office);
  }
  return text;
}

}  // namespace pomaret
