// What the answers read of a row beyond its cells: the entry the search found for it, kept with
// the row, and its whole text.
#include "lookup/yubin_grid.h"

namespace pomaret {

const TYubinGrid::FoundRow* TYubinGrid::FoundOfRow(int row) const {
  if (row < 1 || row > resultRows_ || static_cast<std::size_t>(row) >= found_.size() ||
      found_[row].entry.RecNo.Get() == 0 || Cells(0, row).empty()) {
    return nullptr;
  }
  return &found_[row];
}

TYubinGrid::RowReadings TYubinGrid::ReadingsOfRow(int row) const {
  const FoundRow* found = FoundOfRow(row);
  if (!found) return {};
  return {found->prefectureKana.Get(), found->municipalityKana.Get(), found->entry.KobetuKana.Get(),
          found->municipalityCode.Get()};
}

bool TYubinGrid::WholeRowOf(int row, ZenbunRow& whole) const {
  const FoundRow* found = FoundOfRow(row);
  return found && Zenbun.Read(found->entry.RecNo.Get(), found->entry, whole);
}

}  // namespace pomaret
