// The order of a search's rows: the rows stay those the search listed, the best for the typed
// address first, each group in the search's own order. Pure: the grid hands in what it read of
// each row.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lookup/note_conditions.h"

namespace pomaret {

// What the order needs of one data row (code page 932).
struct RowFacts {
  std::string_view code;
  // A town area's name as the data writes it, its whole note included (the lines a note is
  // split over joined); empty for an office.
  std::string town;
  // An office's name; empty for a town area.
  std::string_view office;
  // The town area's or office's reading and its municipality's, half-width; read for readings
  // only.
  std::string_view reading;
  std::string_view municipalityReading;
  // A line of the note filled the index's field and may have lost its end: what is left of the
  // note cannot rule the address out.
  bool noteMayBeCut = false;
};

// What the rows are ordered for.
struct OrderQuery {
  std::string_view place;  // the place part searched (a reading in half-width kana, or a name)
  const AddressRest* rest = nullptr;  // the rest of the address; none for an area search
};

struct RowOrder {
  std::vector<int> order;  // indexes into the rows, best first
  // Rows as good as the first, rows with the first row's code counted once; 0 without rows.
  int goodRows = 0;
  // The first row was chosen by its note (a 丁目, 番地, building, floor or street).
  bool byNote = false;
  // The rest names a building, the rows list buildings of the town, and none of them is first:
  // the town's row stands for a building the rows do not name.
  bool buildingNotFound = false;
};

RowOrder OrderRows(const std::vector<RowFacts>& rows, const OrderQuery& query);

// A municipality's rows for an address that named no place in it: the rows for a 番地 typed right
// after the municipality (小菅村の次に１～６６３番地がくる場合) that hold the rest come first. An
// empty order when none holds it: the listing stays as it was.
RowOrder OrderAfterMunicipality(const std::vector<RowFacts>& rows, const AddressRest& rest);

}  // namespace pomaret
