// A row's place as an address writes it. The data splits a long note over several lines of one
// code, so the lines before the row's entry are read back until the note state is known; the walk
// back is the one the order's whole-note town takes too.
#include <algorithm>

#include "lookup/address_notes.h"
#include "lookup/yubin_grid.h"

namespace pomaret {

bool TYubinGrid::SameCodeLine(std::uint32_t n, const Kobetu_Rec& self, std::string& line) {
  KobetuReader.Target = n;
  sub_GetKobetuDirect_rec();
  const Kobetu_Rec& other = KobetuReader.Rec;
  if (KobetuReader.NotFound != 0 || KobetuReader.Eof != 0 || other.JigyosyoFlag != 0 ||
      other.SichosonNo.Get() != self.SichosonNo.Get() ||
      other.YubinBango.View() != self.YubinBango.View()) {
    return false;
  }
  line = other.KobetuMei.Get();
  return true;
}

bool TYubinGrid::NoteLinesBefore(std::uint32_t entry, Kobetu_Rec& self,
                                 std::vector<std::string>& before,
                                 bool (*last)(std::string_view line)) {
  KobetuReader.Target = entry;
  sub_GetKobetuDirect_rec();
  if (KobetuReader.NotFound != 0 || KobetuReader.Eof != 0) return false;
  self = KobetuReader.Rec;
  std::string line;
  for (std::uint32_t n = entry - 1;
       n >= 1 && entry - n <= kNoteLinesMax && SameCodeLine(n, self, line); --n) {
    before.push_back(line);
    if (last(line)) break;
  }
  return true;
}

std::string TYubinGrid::PlaceWithoutNotes(int row) {
  const std::string& place = Cells(3, row);
  if (row < 1 || static_cast<std::size_t>(row) >= townEntryOfRow_.size() ||
      townEntryOfRow_[row] == 0 || Cells(0, row).empty()) {
    return place;
  }
  Kobetu_Rec self;
  std::vector<std::string> lines;
  // Even a line with brackets of its own may close a note that began before it.
  if (!NoteLinesBefore(townEntryOfRow_[row], self, lines, HoldsNoteBracket)) return place;
  std::reverse(lines.begin(), lines.end());
  lines.push_back(self.KobetuMei.Get());
  return TownNamesWithoutNotes(lines, Cells(2, row)).back();
}

}  // namespace pomaret
