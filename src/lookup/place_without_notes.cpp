// A row's place as an address writes it. The data splits a long note over several lines of one
// code, so the lines before the row's entry are read back until the note state is known.
#include <algorithm>

#include "lookup/address_notes.h"
#include "lookup/yubin_grid.h"

namespace pomaret {

namespace {

// More lines than the longest note of the published data spans (nine); a walk that reaches it
// without finding a bracket starts from a line outside any note.
constexpr std::uint32_t kMaxLinesBack = 16;

}  // namespace

std::string TYubinGrid::PlaceWithoutNotes(int row) {
  const std::string& place = Cells(3, row);
  if (row < 1 || static_cast<std::size_t>(row) >= townEntryOfRow_.size() ||
      townEntryOfRow_[row] == 0 || Cells(0, row).empty()) {
    return place;
  }
  const std::uint32_t entry = townEntryOfRow_[row];
  KobetuReader.Target = entry;
  sub_GetKobetuDirect_rec();
  if (KobetuReader.NotFound != 0 || KobetuReader.Eof != 0) return place;
  const Kobetu_Rec self = KobetuReader.Rec;

  std::vector<std::string> lines{self.KobetuMei.Get()};
  // Even a line with brackets of its own may close a note that began before it.
  for (std::uint32_t n = entry - 1; n >= 1 && entry - n <= kMaxLinesBack; --n) {
    KobetuReader.Target = n;
    sub_GetKobetuDirect_rec();
    const Kobetu_Rec& before = KobetuReader.Rec;
    if (KobetuReader.NotFound != 0 || KobetuReader.Eof != 0 || before.JigyosyoFlag != 0 ||
        before.SichosonNo.Get() != self.SichosonNo.Get() ||
        before.YubinBango.View() != self.YubinBango.View()) {
      break;
    }
    lines.push_back(before.KobetuMei.Get());
    if (HoldsNoteBracket(lines.back())) break;
  }
  std::reverse(lines.begin(), lines.end());
  return TownNamesWithoutNotes(lines, Cells(2, row)).back();
}

}  // namespace pomaret
