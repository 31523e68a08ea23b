// Understanding a whole address that the suffix split cut wrongly or that found nothing: the split
// by the real names, the place shortened to what exists, and readings typed in any kana.
#include <algorithm>
#include <optional>
#include <set>

#include "index/record_reading.h"
#include "lookup/address_split.h"
#include "lookup/kana_reading.h"
#include "lookup/lookup_texts.h"
#include "lookup/printed_names.h"
#include "lookup/yubin_grid.h"
#include "platform/codepage.h"

namespace pomaret {

namespace {

template <typename Group, typename Visit>
void ForEachRecord(Group& g, Visit visit) {
  if (!g.Stream) return;
  const std::int64_t was = g.Stream->Position();
  typename Group::Record rec;
  for (std::int64_t at = 0; at + g.RecLen <= g.FileSize; at += g.RecLen) {
    if (!ReadRecordAt(*g.Stream, at, rec)) break;
    visit(rec);
  }
  g.Stream->Seek(was, SeekOrigin::Beginning);
}

// `text` without its last character; a lone lead byte counts as one.
std::string WithoutLastChar(const std::string& text) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < text.size();) {
    last = i;
    i += CharLength(static_cast<unsigned char>(text[i]));
  }
  return text.substr(0, last);
}

}  // namespace

AddressNames ReadAddressNames(IndexReaders& readers) {
  AddressNames names;
  ForEachRecord(readers.TodoufukenReader, [&](const Todoufuken_Rec& r) {
    names.AddPrefecture(r.RecNo.Get(), r.TodoufukenMei.View());
  });
  const auto& cities = readers.SichosonReader;
  if (cities.Stream) names.Reserve(static_cast<std::size_t>(cities.FileSize / cities.RecLen));
  ForEachRecord(readers.SichosonReader, [&](const Sichoson_Rec& r) {
    if (const auto pref = PrefectureNumber(r.SichosonCode.View())) {
      names.AddMunicipality(*pref, r.RecNo.Get(), r.SichosonMei.View());
    }
  });
  names.Seal();
  return names;
}

void TYubinGrid::SearchPartsOrReadings() {
  SearchParts();
  if (resultRows_ > 0) return AddReadingRows();
  std::string* parts[3] = {&FSakuinTodoufuken, &FSakuinSichoson, &FSakuinKobetu};
  std::string typed[3];
  bool reading = false;
  for (int i = 0; i < 3; ++i) {
    typed[i] = *parts[i];
    if (IsFullWidthReading(*parts[i])) {
      *parts[i] = ToHalfWidthKana(*parts[i]);
      reading = true;
    }
  }
  if (reading) {
    SearchParts();
    if (resultRows_ > 0) return;
  }
  // Then the place as it may be printed.
  const std::string place = FSakuinKobetu;
  for (const std::string& form : PrintedForms(place)) {
    FSakuinKobetu = form;
    SearchParts();
    if (resultRows_ > 0) return;
  }
  // Nothing found any way: the parts stay as the user typed them.
  for (int i = 0; i < 3; ++i) *parts[i] = typed[i];
}

void TYubinGrid::AddReadingRows() {
  std::string* parts[3] = {&FSakuinTodoufuken, &FSakuinSichoson, &FSakuinKobetu};
  if (std::none_of(parts, parts + 3, [](const std::string* p) { return IsFullWidthReading(*p); }) ||
      Stopped()) {
    return;
  }
  struct Row {
    std::string cells[5];
    int height;
    std::uint32_t townEntry;
  };
  // The rows are moved out of the grid, never copied: a reading may list a thousand.
  auto takeRow = [&](int r) {
    Row row{{TakeCell(0, r), TakeCell(1, r), TakeCell(2, r), TakeCell(3, r), TakeCell(4, r)},
            RowHeights(r),
            townEntryOfRow_[r]};
    return row;
  };
  auto keyOf = [](const std::string(&cells)[5], std::string& key) {
    key.clear();
    for (const std::string& cell : cells) (key += cell) += '\t';
  };
  std::vector<Row> rows;
  std::set<std::string> listed;
  std::string key;
  rows.reserve(static_cast<std::size_t>(resultRows_));
  for (int r = 1; r <= resultRows_; ++r) {
    rows.push_back(takeRow(r));
    keyOf(rows.back().cells, key);
    listed.insert(key);
  }
  const std::string typed[3] = {*parts[0], *parts[1], *parts[2]};
  const std::string namesMessage = FErrMessege;
  for (std::string* part : parts) {
    if (IsFullWidthReading(*part)) *part = ToHalfWidthKana(*part);
  }
  SearchParts();
  rows.reserve(rows.size() + static_cast<std::size_t>(resultRows_));
  for (int r = 1; r <= resultRows_; ++r) {
    Row row = takeRow(r);
    keyOf(row.cells, key);
    if (!listed.count(key)) rows.push_back(std::move(row));
  }
  // The reading's own search set the limit; the rows of both count against it.
  const bool over = Stopped() || static_cast<int>(rows.size()) > limit_;
  if (static_cast<int>(rows.size()) > limit_) rows.resize(limit_);
  FErrMessege = over ? *limitText_ : namesMessage;
  for (int i = 0; i < 3; ++i) *parts[i] = typed[i];
  // The columns already fit both searches' texts: rewriting the cells only places the rows.
  SetRowCount(static_cast<int>(rows.size()) + 1);
  townEntryOfRow_.assign(rows.size() + 1, 0);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    for (int col = 0; col < 5; ++col) SetCell(col, r, std::move(rows[i].cells[col]));
    SetRowHeight(r, rows[i].height);
    townEntryOfRow_[r] = rows[i].townEntry;
  }
  resultRows_ = static_cast<int>(rows.size());
}

void TYubinGrid::UnderstandAddress() {
  if (IsFullWidthReading(FSakuinData)) {
    // A reading, and nothing else: split and searched as its half-width form would be.
    AddressParts parts{FSakuinTodoufuken, FSakuinSichoson, FSakuinKobetu};
    SplitAddress(ToHalfWidthKana(FSakuinData), parts);
    FSakuinTodoufuken = std::move(parts.todoufuken);
    FSakuinSichoson = std::move(parts.sichoson);
    FSakuinKobetu = std::move(parts.kobetu);
    return SearchPartsOrReadings();
  }
  const std::string literal[3] = {FSakuinTodoufuken, FSakuinSichoson, FSakuinKobetu};
  const KnownAddress address = Names().Split(FSakuinData);
  FSakuinTodoufuken = address.todoufuken;
  FSakuinSichoson = address.sichoson;
  if (!ResolvePlace(address) && address.todoufuken.empty() && address.sichoson.empty()) {
    // Not a name of this set at all: the suffix split's parts stay, with nothing found.
    FSakuinTodoufuken = literal[0];
    FSakuinSichoson = literal[1];
    FSakuinKobetu = literal[2];
    return NoResult(lookup_text::kNoMatch);
  }
  // Without a place that exists, the municipality's (or prefecture's) listing.
  SearchParts();
}

bool TYubinGrid::ResolvePlace(const KnownAddress& address) {
  FSakuinKobetu.clear();
  if (address.places.empty()) return false;
  const bool scoped = !FSakuinSichoson.empty();
  std::vector<std::string> names, readings, foldedNames, foldedReadings;
  if (scoped) CollectScopeEntries(names, readings);
  for (const std::string& name : names) foldedNames.push_back(FoldPrinted(name));
  for (const std::string& reading : readings) foldedReadings.push_back(FoldPrinted(reading));
  // The place as the entries found spell it, or none when it lists nothing. Inside a
  // municipality a place is looked for as typed, then as printed (ヶ and が, small kana alike),
  // and takes the entry's spelling.
  auto lists = [&](const std::string& place) -> std::optional<std::string> {
    if (place.empty()) return std::nullopt;
    if (scoped) {
      const bool kana = IsKanaText(place);
      const std::vector<std::string>& spelled = kana ? readings : names;
      const std::vector<std::string>& folded = kana ? foldedReadings : foldedNames;
      for (const auto* fields : {&spelled, &folded}) {
        const std::string wanted = fields == &spelled ? place : FoldPrinted(place);
        for (std::size_t i = 0; i < fields->size(); ++i) {
          const std::size_t at = (*fields)[i].find(wanted);
          if (at != std::string::npos) return spelled[i].substr(at, place.size());
        }
      }
      return std::nullopt;
    }
    FSakuinKobetu = place;
    FErrMessege.clear();
    Sub_SearchKobetu();
    if (resultRows_ > 0) return place;
    return std::nullopt;
  };
  std::optional<std::string> found;
  for (const std::string& place : address.places) {
    if ((found = lists(place))) break;
  }
  const std::string& place = address.places.back();
  const std::string typed = IsFullWidthReading(place) ? ToHalfWidthKana(place) : place;
  if (!found && typed != place) found = lists(typed);
  for (const std::string& form : found ? std::vector<std::string>() : PrintedForms(typed)) {
    if ((found = lists(form))) break;
  }
  // Shortening is kept to a municipality: across a prefecture one character finds anything.
  for (std::string shorter = WithoutLastChar(place); !found && scoped && !shorter.empty();
       shorter = WithoutLastChar(shorter)) {
    found = lists(shorter);
  }
  FSakuinKobetu = found.value_or(std::string());
  return found.has_value();
}

void TYubinGrid::CollectScopeEntries(std::vector<std::string>& names,
                                     std::vector<std::string>& readings) {
  for (const AddressNames::Municipality& city : Names().Municipalities()) {
    if (!ContainsBytes(city.name, FSakuinSichoson) ||
        !ContainsBytes(Names().PrefectureName(city.prefecture), FSakuinTodoufuken)) {
      continue;
    }
    ZyusyoSakuinReader.Target = city.number;
    Sub_GetZyusyoSakuin_Rec();
    while (ZyusyoSakuinReader.Eof == 0 && ZyusyoSakuinReader.Rec.SichosonNo.Get() == city.number) {
      KobetuReader.Target = ZyusyoSakuinReader.Rec.KobetuNo.Get();
      sub_GetKobetuDirect_rec();
      names.emplace_back(KobetuReader.Rec.KobetuMei.View());
      readings.emplace_back(KobetuReader.Rec.KobetuKana.View());
      Sub_GetNextZyusyoSakuin_Rec();
    }
  }
}

}  // namespace pomaret
