/*
 * Builds a row's two addresses, with and without notes, from the set's whole text when the row
 * shows a code and WholeRowOf finds its entry, else from the grid's cells.
 */
#include "lookup/whole_address.h"

#include "lookup/address_notes.h"
#include "lookup/row_address.h"
#include "lookup/yubin_grid.h"

namespace pomaret {

std::string WholePlaceWithoutNotes(const ZenbunRow& whole, std::string_view municipality) {
  // An office's row keeps its address as it stands; only a town's name loses its notes.
  if (!whole.office.empty()) return whole.town;
  return TownNamesWithoutNotes({whole.town}, municipality).back();
}

RowAddresses AddressesOfRow(TYubinGrid& grid, int row) {
  ZenbunRow whole;
  if (grid.Cells(0, row).empty() || !grid.WholeRowOf(row, whole)) {
    return {AddressOfRow(grid, row, grid.Cells(3, row)),
            AddressOfRow(grid, row, grid.PlaceWithoutNotes(row))};
  }
  const std::string& pref = grid.Cells(1, row);
  const std::string& city = grid.Cells(2, row);
  return {AddressOf(pref, city, whole.town, whole.office),
          AddressOf(pref, city, WholePlaceWithoutNotes(whole, city), whole.office)};
}

}  // namespace pomaret
