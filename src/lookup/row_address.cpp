#include "lookup/row_address.h"

#include "lookup/lookup_texts.h"
#include "platform/string_grid.h"
#include "platform/text_join.h"

namespace pomaret {

std::string AddressOfRow(const TStringGrid& grid, int row, const std::string& place) {
  std::string text = grid.Cells(1, row);
  AppendAtCharBoundary(text, grid.Cells(2, row));
  AppendAtCharBoundary(text, place);
  if (!grid.Cells(4, row).empty()) {
    AppendAtCharBoundary(text, lookup_text::kFullWidthSpace);
    AppendAtCharBoundary(text, grid.Cells(4, row));
  }
  return text;
}

}  // namespace pomaret
