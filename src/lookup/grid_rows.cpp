// Filling the result rows: counting against the limit, the three kinds of row, and the way a
// written cell widens its column.
#include <algorithm>

#include "lookup/lookup_texts.h"
#include "lookup/yubin_grid.h"

namespace pomaret {

std::optional<std::uint32_t> PrefectureNumber(std::string_view code) {
  // The code's first two characters, as far as the code goes.
  const std::string_view head = code.substr(0, 2);
  if (head.empty()) return std::nullopt;
  std::uint32_t n = 0;
  for (const char c : head) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return n;
}

void TYubinGrid::StartCount(int limit, const std::string& limitText) {
  count_ = 0;
  limit_ = limit;
  limitText_ = &limitText;
  stopped_ = false;
  // The header and every row the limit allows, with one more for the row that passes it.
  ReserveRows(limit + 2);
  townEntryOfRow_.reserve(static_cast<std::size_t>(limit) + 2);
  entryOfRow_.reserve(static_cast<std::size_t>(limit) + 2);
}

bool TYubinGrid::TakeRow() {
  ++count_;
  if (count_ > limit_) {
    FErrMessege = *limitText_;
    stopped_ = true;
    return false;
  }
  SetRowCount(count_ + 1);
  resultRows_ = count_;
  return true;
}

void TYubinGrid::NoResult(const std::string& text) {
  FErrMessege = text;
  SetRowCount(2);
  for (int col = 0; col < 5; ++col) SetCell(col, 1, std::string());
  resultRows_ = 0;
}

void TYubinGrid::SetRowCells(int row, const std::string_view (&cells)[5]) {
  int height = 0;
  for (int col = 0; col < 5; ++col) {
    const std::string_view text = cells[col];
    if (!text.empty()) {
      // A column that already covers the text keeps its width, whatever its margin.
      const int width = Canvas.TextWidth(text);
      if (width > ColWidths(col)) SetColWidth(col, width + 5);
      height = std::max(height, Canvas.TextHeight(text));
    }
    AssignCell(col, row, text);
  }
  SetRowHeight(row, height + 3);
  if (row >= 0) {
    // Rows come one at a time: an append, mostly.
    while (townEntryOfRow_.size() <= static_cast<std::size_t>(row)) townEntryOfRow_.push_back(0);
    while (entryOfRow_.size() <= static_cast<std::size_t>(row)) entryOfRow_.push_back(0);
    townEntryOfRow_[row] = 0;
    entryOfRow_[row] = 0;
  }
}

void TYubinGrid::WriteEntryRow(int row) {
  const Kobetu_Rec& entry = KobetuReader.Rec;
  // The code with its hyphen after the third digit, as far as the code goes.
  const std::string_view digits = entry.YubinBango.View();
  const std::size_t cut = std::min<std::size_t>(3, digits.size());
  char code[sizeof entry.YubinBango.text + 1];
  digits.copy(code, cut);
  code[cut] = '-';
  digits.copy(code + cut + 1, digits.size() - cut, cut);
  std::string_view place = entry.KobetuMei.View();
  if (entry.JigyosyoFlag != 0) {
    ZyusyoReader.Target = entry.RecNo.Get();
    Sub_GetZyusyo_Rec();
    place = ZyusyoReader.Rec.Zyusyo.View();
  }
  SetRowCells(row,
              {std::string_view(code, digits.size() + 1), TodoufukenReader.Rec.TodoufukenMei.View(),
               SichosonReader.Rec.SichosonMei.View(), place,
               entry.JigyosyoFlag == 1 ? entry.KobetuMei.View() : std::string_view()});
  if (entry.JigyosyoFlag == 0) townEntryOfRow_[row] = entry.RecNo.Get();
  entryOfRow_[row] = entry.RecNo.Get();
}

void TYubinGrid::WriteMunicipalityRow(int row) {
  SetRowCells(row, {{},
                    TodoufukenReader.Rec.TodoufukenMei.View(),
                    SichosonReader.Rec.SichosonMei.View(),
                    {},
                    {}});
}

void TYubinGrid::WritePrefectureRow(int row) {
  SetRowCells(row, {{}, TodoufukenReader.Rec.TodoufukenMei.View(), {}, {}, {}});
}

void TYubinGrid::ReadPrefectureOfMunicipality() {
  const auto number = PrefectureNumber(SichosonReader.Rec.SichosonCode.View());
  if (!number) {
    // A damaged code names no prefecture: the rows show none and a prefecture filter fails.
    TodoufukenReader.Rec = ZeroRecord<Todoufuken_Rec>();
    TodoufukenReader.NotFound = 1;
    TodoufukenReader.Eof = 1;
    return;
  }
  TodoufukenReader.Target = *number;
  Sub_GetTodoufuken_Rec();
}

bool TYubinGrid::PrefectureMatches(bool kana) const {
  const Todoufuken_Rec& pref = TodoufukenReader.Rec;
  return ContainsBytes(kana ? pref.TodoufukenKana.View() : pref.TodoufukenMei.View(),
                       FSakuinTodoufuken);
}

}  // namespace pomaret
