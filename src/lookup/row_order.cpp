#include "lookup/row_order.h"

#include <algorithm>
#include <array>

#include "index/office_keys.h"
#include "lookup/address_split.h"
#include "lookup/printed_names.h"
#include "lookup/rest_text.h"
#include "platform/codepage.h"

namespace pomaret {

namespace {

// The readings of the words a municipality's name ends with: 市, 区, 町 (two ways), 村 (two).
const std::array<std::string, 6>& SuffixReadings() {
  static const std::array<std::string, 6> readings = {Utf8ToCp932("ｼ"),  Utf8ToCp932("ｸ"),
                                                      Utf8ToCp932("ﾏﾁ"), Utf8ToCp932("ﾁｮｳ"),
                                                      Utf8ToCp932("ﾑﾗ"), Utf8ToCp932("ｿﾝ")};
  return readings;
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// A municipality whose reading is the typed reading, with or without its last word (ｵﾀﾙ: ｵﾀﾙｼ).
bool MunicipalityRead(std::string_view municipalityReading, std::string_view reading) {
  const std::string city = LargeKana(municipalityReading);
  if (city == reading) return true;
  return std::any_of(SuffixReadings().begin(), SuffixReadings().end(), [&](const std::string& s) {
    return city.size() == reading.size() + s.size() && EndsWith(city, s) &&
           std::string_view(city).substr(0, reading.size()) == reading;
  });
}

// Groups, best first; rows keep the search's order within a group.
enum Rank : int {
  kByNote,           // the note holds the rest of the address
  kSameName,         // the name is the typed place; its note, if any, says nothing against the rest
  kSameNameOther,    // the name is the typed place; its note is a catch-all
  kSameNameFails,    // the name is the typed place; its note speaks against the rest
  kBeginsWith,       // the name begins with the typed place
  kBeginsWithFails,  // the same, its note against the rest
  kOther,
};

int TownRank(const RowFacts& row, std::string_view place, const std::string& folded,
             const AddressRest* rest, bool& byNote, bool& building) {
  const TownNote note = ReadTownNote(row.town, place);
  building = !note.building.empty();
  NoteFit fit = rest ? FitNote(note, *rest) : NoteFit::Plain;
  const bool same = note.base == folded;
  // A row of the typed name whose note lost its end may hold the address in what was lost: as
  // good as the name's catch-all, not ruled out.
  if (fit == NoteFit::Fails && row.noteMayBeCut && same) fit = NoteFit::CatchAll;
  const bool begins = note.base.compare(0, folded.size(), folded) == 0;
  if (fit == NoteFit::Specific && begins) {
    byNote = note.form != NoteForm::None || !note.building.empty();
    return kByNote;
  }
  if (same) {
    if (fit == NoteFit::Plain) return kSameName;
    return fit == NoteFit::CatchAll ? kSameNameOther : kSameNameFails;
  }
  if (begins) return fit == NoteFit::Fails ? kBeginsWithFails : kBeginsWith;
  return kOther;
}

}  // namespace

RowOrder OrderRows(const std::vector<RowFacts>& rows, const OrderQuery& query) {
  RowOrder out;
  if (rows.empty()) return out;
  const bool reading = !query.place.empty() && IsKanaText(query.place);
  const std::string readingKey = reading ? LargeKana(query.place) : std::string();
  const std::string officeKey = OfficeNameKey(query.place);
  const std::string foldedPlace = rest_text::Fold(query.place);
  std::vector<int> ranks(rows.size(), kOther);
  std::vector<char> byNote(rows.size(), 0);
  std::vector<char> building(rows.size(), 0);
  for (std::size_t i = 0; i < rows.size() && !query.place.empty(); ++i) {
    const RowFacts& row = rows[i];
    if (reading) {
      if (MunicipalityRead(row.municipalityReading, readingKey)) {
        ranks[i] = kByNote;
      } else if (LargeKana(row.reading) == readingKey) {
        ranks[i] = kSameName;
      }
    } else if (!row.office.empty()) {
      if (OfficeNameKey(row.office) == officeKey) {
        ranks[i] = kSameName;
      } else if (row.office.substr(0, query.place.size()) == query.place) {
        ranks[i] = kBeginsWith;
      }
    } else {
      bool note = false, isBuilding = false;
      ranks[i] = TownRank(row, query.place, foldedPlace, query.rest, note, isBuilding);
      byNote[i] = note;
      building[i] = isBuilding;
    }
  }
  out.order.resize(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) out.order[i] = static_cast<int>(i);
  std::stable_sort(out.order.begin(), out.order.end(),
                   [&](int a, int b) { return ranks[a] < ranks[b]; });
  const int first = out.order.front();
  out.byNote = byNote[first] != 0;
  out.buildingNotFound = query.rest && NamesABuilding(*query.rest) && building[first] == 0 &&
                         std::find(building.begin(), building.end(), 1) != building.end();
  out.goodRows = 1;
  for (std::size_t k = 1; k < out.order.size(); ++k) {
    const int i = out.order[k];
    if (ranks[i] != ranks[first]) break;
    if (rows[i].code != rows[first].code) ++out.goodRows;
  }
  return out;
}

RowOrder OrderAfterMunicipality(const std::vector<RowFacts>& rows, const AddressRest& rest) {
  RowOrder out;
  std::vector<int> fitting, others;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TownNote note = ReadTownNote(rows[i].town, {});
    const bool fits =
        note.form == NoteForm::AfterMunicipality && FitNote(note, rest) == NoteFit::Specific;
    (fits ? fitting : others).push_back(static_cast<int>(i));
  }
  if (fitting.empty()) return out;
  out.goodRows = 1;
  for (std::size_t k = 1; k < fitting.size(); ++k) {
    if (rows[static_cast<std::size_t>(fitting[k])].code !=
        rows[static_cast<std::size_t>(fitting[0])].code)
      ++out.goodRows;
  }
  out.byNote = true;
  out.order = std::move(fitting);
  out.order.insert(out.order.end(), others.begin(), others.end());
  return out;
}

}  // namespace pomaret
