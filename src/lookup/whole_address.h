// The address a chosen row is handed on as (the window's display field, its copies and drags),
// whole: from the set's whole text where it holds the row's entry, else from the grid's cells.
#pragma once

#include <string>
#include <string_view>

#include "index/zenbun_file.h"

namespace pomaret {

class TYubinGrid;

struct RowAddresses {
  std::string withNotes;     // prefecture, municipality, the place as the data writes it, office
  std::string withoutNotes;  // the same with the place as an address takes it
};
RowAddresses AddressesOfRow(TYubinGrid& grid, int row);

// The place of a whole row as an address takes it: a town's name without Japan Post's notes
// (address_notes.h), an office's address as it stands.
std::string WholePlaceWithoutNotes(const ZenbunRow& whole, std::string_view municipality);

}  // namespace pomaret
