// Putting a search's rows in the order of the typed address (row_order.h), and what that order
// reads of each row: its town with the whole note, its readings.
#include <algorithm>

#include "lookup/address_split.h"
#include "lookup/row_order.h"
#include "lookup/yubin_grid.h"
#include "platform/codepage.h"

namespace pomaret {

namespace {

const std::string& OpenBracket() {
  static const std::string open = Utf8ToCp932("（");
  return open;
}
const std::string& CloseBracket() {
  static const std::string close = Utf8ToCp932("）");
  return close;
}

// How far `line` opens (+) or closes (-) notes, counted on character boundaries.
int NoteDepthChange(std::string_view line) {
  int depth = 0;
  for (std::size_t i = 0; i < line.size(); i += CharLengthAt(line, i)) {
    if (line.substr(i, 2) == OpenBracket()) ++depth;
    if (line.substr(i, 2) == CloseBracket()) --depth;
  }
  return depth;
}

}  // namespace

TYubinGrid::MovedRow TYubinGrid::TakeMovedRow(int r) {
  // Moved out of the grid, never copied: a search may list fifteen hundred rows.
  return MovedRow{{TakeCell(0, r), TakeCell(1, r), TakeCell(2, r), TakeCell(3, r), TakeCell(4, r)},
                  RowHeights(r),
                  townEntryOfRow_[r],
                  found_[r]};
}

void TYubinGrid::PlaceMovedRows(std::vector<MovedRow>& rows, const std::vector<int>& order) {
  // The columns already fit the rows' texts: rewriting the cells only places the rows.
  SetRowCount(static_cast<int>(order.size()) + 1);
  townEntryOfRow_.assign(order.size() + 1, 0);
  found_.assign(order.size() + 1, ZeroRecord<FoundRow>());
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    MovedRow& row = rows[static_cast<std::size_t>(order[i])];
    for (int col = 0; col < 5; ++col) SetCell(col, r, std::move(row.cells[col]));
    SetRowHeight(r, row.height);
    townEntryOfRow_[r] = row.townEntry;
    found_[r] = row.found;
  }
  resultRows_ = static_cast<int>(order.size());
}

std::string TYubinGrid::TownWithWholeNote(std::uint32_t entry, bool* cut) {
  if (cut) *cut = false;
  // The whole text beside the set holds the town as published, notes the name field cut included:
  // the lines around the entry are walked only for a set without it.
  if (Zenbun.IsOpen()) {
    KobetuReader.Target = entry;
    sub_GetKobetuDirect_rec();
    ZenbunRow whole;
    if (KobetuReader.NotFound == 0 && KobetuReader.Eof == 0 &&
        Zenbun.Read(entry, KobetuReader.Rec, whole) && !whole.town.empty()) {
      return whole.town;
    }
  }
  Kobetu_Rec self;
  std::vector<std::string> before;
  const auto opensOrCloses = [](std::string_view line) {
    return NoteDepthChange(line) != 0 || line.find(OpenBracket()) != std::string::npos;
  };
  if (!NoteLinesBefore(entry, self, before, opensOrCloses)) return {};
  std::string own = self.KobetuMei.Get();
  std::string line;
  // The line that opened the note still open at the entry, if any, from the farthest line read.
  int depth = 0;
  std::optional<std::size_t> opened;
  for (std::size_t k = before.size(); k-- > 0;) {
    const int was = depth;
    depth = std::max(0, depth + NoteDepthChange(before[k]));
    if (was == 0 && depth > 0) opened = k;
    if (depth == 0) opened.reset();
  }
  // A line that fills the name's field (its bytes after the length byte) may have lost its end.
  const auto full = [&](const std::string& l) {
    if (cut && l.size() >= sizeof(self.KobetuMei) - 1) *cut = true;
  };
  std::string town;
  if (opened) {
    for (std::size_t k = *opened + 1; k-- > 0;) {
      full(before[k]);
      town += before[k];
    }
  }
  full(own);
  town += own;
  depth += NoteDepthChange(own);
  for (std::uint32_t n = entry + 1;
       depth > 0 && n - entry <= kNoteLinesMax && SameCodeLine(n, self, line); ++n) {
    full(line);
    town += line;
    depth += NoteDepthChange(line);
  }
  return town;
}

void TYubinGrid::OrderResultRows(const AddressRest* rest) {
  OrderRowsByFit(rest);
  // A name whose first row is an office's was an office's name.
  if (resultRows_ > 0 && !Cells(4, 1).empty() &&
      (resolution_.kind == MatchKind::ExactTown || resolution_.kind == MatchKind::ShortenedTown)) {
    resolution_.kind = MatchKind::Office;
  }
}

bool TYubinGrid::OrderAfterMunicipality(const AddressRest& rest) {
  // Such rows are one line each: the shown town is enough to tell whether the listing has any.
  const std::string next = Utf8ToCp932("の次に");
  bool any = false;
  for (int r = 1; r <= resultRows_ && !any; ++r) any = Cells(3, r).find(next) != std::string::npos;
  if (!any) return false;
  std::vector<RowFacts> facts(static_cast<std::size_t>(resultRows_));
  for (int r = 1; r <= resultRows_; ++r) {
    RowFacts& f = facts[static_cast<std::size_t>(r - 1)];
    f.code = Cells(0, r);
    if (Cells(4, r).empty()) f.town = Cells(3, r);
  }
  const RowOrder order = pomaret::OrderAfterMunicipality(facts, rest);
  if (order.order.empty()) return false;
  resolution_.goodRows = order.goodRows;
  resolution_.kind = MatchKind::TownByNote;
  std::vector<MovedRow> rows;
  rows.reserve(facts.size());
  facts.clear();
  for (int r = 1; r <= resultRows_; ++r) rows.push_back(TakeMovedRow(r));
  PlaceMovedRows(rows, order.order);
  return true;
}

void TYubinGrid::OrderRowsByFit(const AddressRest* rest) {
  resolution_.goodRows = resultRows_ > 0 ? 1 : 0;
  if (rest && resultRows_ > 1 && FSakuinKobetu.empty() && OrderAfterMunicipality(*rest)) return;
  if (resultRows_ < 2 || FSakuinKobetu.empty()) {
    if (resultRows_ > 1 && resolution_.kind != MatchKind::Code) resolution_.goodRows = resultRows_;
    return;
  }
  const bool reading = IsKanaText(FSakuinKobetu);
  std::vector<RowFacts> facts(static_cast<std::size_t>(resultRows_));
  std::vector<std::string> readings(reading ? facts.size() * 2 : 0);
  for (int r = 1; r <= resultRows_; ++r) {
    RowFacts& f = facts[static_cast<std::size_t>(r - 1)];
    f.code = Cells(0, r);
    f.office = Cells(4, r);
    if (townEntryOfRow_[r] != 0 && !reading)
      f.town = TownWithWholeNote(townEntryOfRow_[r], &f.noteMayBeCut);
    if (reading && found_[r].entry.RecNo.Get() != 0) {
      // As the search read them with the row.
      const std::size_t k = static_cast<std::size_t>(r - 1) * 2;
      readings[k] = found_[r].entry.KobetuKana.Get();
      readings[k + 1] = found_[r].municipalityKana.Get();
      f.reading = readings[k];
      f.municipalityReading = readings[k + 1];
    }
  }
  const RowOrder order = OrderRows(facts, {FSakuinKobetu, rest});
  resolution_.goodRows = order.goodRows;
  resolution_.buildingNotFound = order.buildingNotFound;
  if (order.byNote &&
      (resolution_.kind == MatchKind::ExactTown || resolution_.kind == MatchKind::ShortenedTown)) {
    resolution_.kind = MatchKind::TownByNote;
  }
  bool moved = false;
  for (std::size_t i = 0; i < order.order.size() && !moved; ++i) {
    moved = order.order[i] != static_cast<int>(i);
  }
  if (!moved) return;
  std::vector<MovedRow> rows;
  rows.reserve(facts.size());
  facts.clear();
  for (int r = 1; r <= resultRows_; ++r) rows.push_back(TakeMovedRow(r));
  PlaceMovedRows(rows, order.order);
}

}  // namespace pomaret
