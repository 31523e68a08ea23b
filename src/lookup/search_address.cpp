// A whole address: resolved once, searched once (again only for another form of the place that
// the first found nothing for), its rows ordered; and readings typed in any kana.
#include <algorithm>
#include <optional>
#include <set>

#include "index/record_reading.h"
#include "lookup/address_split.h"
#include "lookup/former_names.h"
#include "lookup/kana_reading.h"
#include "lookup/lookup_texts.h"
#include "lookup/printed_names.h"
#include "lookup/yubin_grid.h"
#include "platform/codepage.h"

namespace pomaret {

// Fills AddressNames with every prefecture, then every municipality, then the former names that
// resolve to them, and seals it last.
AddressNames ReadAddressNames(IndexReaders& readers) {
  AddressNames names;
  ForEachRecord(readers.TodoufukenReader, [&](const Todoufuken_Rec& r) {
    names.AddPrefecture(r.RecNo.Get(), r.TodoufukenMei.View());
  });
  const auto& cities = readers.SichosonReader;
  // Space is reserved from the file size divided by the record length, and only when the
  // municipality file is open.
  if (cities.Stream) names.Reserve(static_cast<std::size_t>(cities.FileSize / cities.RecLen));
  ForEachRecord(readers.SichosonReader, [&](const Sichoson_Rec& r) {
    // A municipality whose code yields no prefecture number is left out.
    if (const auto pref = PrefectureNumber(r.SichosonCode.View())) {
      names.AddMunicipality(*pref, r.RecNo.Get(), r.SichosonMei.View());
    }
  });
  // Read after the prefectures and municipalities whose names they resolve to.
  for (const FormerMunicipality& f : FormerMunicipalities()) {
    names.AddFormer(Utf8ToCp932(f.prefecture), Utf8ToCp932(f.before),
                    Utf8ToCp932(f.afterPrefecture), Utf8ToCp932(f.after));
  }
  names.Seal();
  return names;
}

void TYubinGrid::SearchPartsOrReadings() {
  SearchParts();
  // When the parts as typed found rows, the rows found by their readings are merged in, and the
  // search ends there.
  if (resultRows_ > 0) return AddReadingRows();
  std::string* parts[3] = {&FSakuinTodoufuken, &FSakuinSichoson, &FSakuinKobetu};
  // The parts are saved as typed, so they can be put back when no way of searching finds anything.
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
    // On success, the parts stay in half-width kana, the form that found the rows.
    if (resultRows_ > 0) return;
  }
  // Then the place as it may be printed.
  const std::string place = FSakuinKobetu;
  // Each printed form is searched in turn, and the first form that lists rows stays in
  // FSakuinKobetu.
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
  // When no part is a full-width reading, there is nothing to add.
  if (std::none_of(parts, parts + 3, [](const std::string* p) { return IsFullWidthReading(*p); }) ||
      Stopped()) {
    return;
  }
  // The five cells are joined with tabs, so a row that the reading search lists again is
  // recognised as a duplicate.
  auto keyOf = [](const std::string(&cells)[5], std::string& key) {
    key.clear();
    for (const std::string& cell : cells) (key += cell) += '\t';
  };
  std::vector<MovedRow> rows;
  std::set<std::string> listed;
  std::string key;
  rows.reserve(static_cast<std::size_t>(resultRows_));
  for (int r = 1; r <= resultRows_; ++r) {
    // The rows are taken out before the next search overwrites the grid.
    rows.push_back(TakeMovedRow(r));
    keyOf(rows.back().cells, key);
    listed.insert(key);
  }
  const std::string typed[3] = {*parts[0], *parts[1], *parts[2]};
  // The message is saved, because the second search may replace it.
  const std::string namesMessage = FErrMessege;
  for (std::string* part : parts) {
    if (IsFullWidthReading(*part)) *part = ToHalfWidthKana(*part);
  }
  SearchParts();
  rows.reserve(rows.size() + static_cast<std::size_t>(resultRows_));
  for (int r = 1; r <= resultRows_; ++r) {
    MovedRow row = TakeMovedRow(r);
    keyOf(row.cells, key);
    // Only rows not already listed are added, after the rows found by name.
    if (!listed.count(key)) rows.push_back(std::move(row));
  }
  // The reading's own search set the limit; the rows of both count against it.
  const bool over = Stopped() || static_cast<int>(rows.size()) > limit_;
  if (static_cast<int>(rows.size()) > limit_) rows.resize(limit_);
  FErrMessege = over ? *limitText_ : namesMessage;
  // The typed parts are restored, so the resolution reports what was typed rather than the
  // half-width reading.
  for (int i = 0; i < 3; ++i) *parts[i] = typed[i];
  std::vector<int> order(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) order[i] = static_cast<int>(i);
  PlaceMovedRows(rows, order);
}

AddressRest TYubinGrid::SearchWrittenAddress() {
  ResolvedAddress address = ResolveAddress(FSakuinData, Names(), TownAreas(), typedData_);
  const AddressResolution& parts = address.parts;
  FSakuinTodoufuken = parts.prefecture;
  FSakuinSichoson = parts.municipality;
  FSakuinKobetu = parts.place;
  // The text read otherwise (a gone municipality, a variant character), searched only once the
  // text as written found no place: a name the data holds as typed always wins.
  auto searchedOtherwise = [&] {
    // When the other reading finds rows, its rows are merged with the reading rows, and `address`
    // is replaced by it. The rest, streets and code read later then come from the other reading.
    std::optional<ResolvedAddress> other =
        ResolveOtherwise(FSakuinData, Names(), TownAreas(), typedData_);
    if (!other) return false;
    const std::string typed[3] = {FSakuinTodoufuken, FSakuinSichoson, FSakuinKobetu};
    FSakuinTodoufuken = other->parts.prefecture;
    FSakuinSichoson = other->parts.municipality;
    FSakuinKobetu = other->parts.place;
    SearchParts();
    for (const std::string& place : other->otherPlaces) {
      if (resultRows_ > 0) break;
      FSakuinKobetu = place;
      SearchParts();
    }
    // When nothing is found, the parts go back to what they were, and the caller goes on as if the
    // lambda had never run.
    if (resultRows_ == 0) {
      FSakuinTodoufuken = typed[0];
      FSakuinSichoson = typed[1];
      FSakuinKobetu = typed[2];
      return false;
    }
    AddReadingRows();
    address = std::move(*other);
    return true;
  };
  if (parts.kind == MatchKind::Nothing) {
    if (!searchedOtherwise()) NoResult(lookup_text::kNoMatch);
  } else if (parts.kind == MatchKind::Reading) {
    SearchPartsOrReadings();
  } else {
    // A place named without a municipality: the split's own places as typed, then the text read
    // otherwise, then the re-readings of the places.
    const bool placeAlone = !parts.place.empty() && parts.municipality.empty();
    bool otherwise = false, otherwiseTried = false;
    SearchParts();
    const std::vector<std::string> otherPlaces = address.otherPlaces;
    for (std::size_t k = 0; k < otherPlaces.size() && resultRows_ == 0; ++k) {
      // The other reading is tried once, before otherPlaces[k] with k+1 equal to placesAsSplit.
      // With placesAsSplit at 2, the first search and otherPlaces[0] run before it, and
      // otherPlaces[1] and the later places run after it.
      if (placeAlone && k + 1 >= address.placesAsSplit && !otherwiseTried) {
        otherwiseTried = true;
        if ((otherwise = searchedOtherwise())) break;
      }
      FSakuinKobetu = otherPlaces[k];
      SearchParts();
    }
    // Near places are merged only for rows found as written, not for rows found by the other
    // reading.
    if (!otherwise && address.nearPlaces.size() > 1) AddRowsOfPlaces(address.nearPlaces);
    if (resultRows_ > 0) {
      // Rows found by the other reading already had their reading rows added inside the lambda.
      if (!otherwise) AddReadingRows();
    } else if (placeAlone && (otherwiseTried || !searchedOtherwise())) {
      // A place found nowhere: the prefecture's listing, or nothing with the parts as split.
      FSakuinKobetu.clear();
      // With a prefecture known, the search without a place lists the prefecture's rows. Without
      // one, the parts go back to the raw split and the search reports no match.
      if (!parts.prefecture.empty()) {
        SearchParts();
      } else {
        FSakuinTodoufuken = address.asSplit.todoufuken;
        FSakuinSichoson = address.asSplit.sichoson;
        FSakuinKobetu = address.asSplit.kobetu;
        NoResult(lookup_text::kNoMatch);
      }
    }
  }
  // The result is MunicipalityOnly when rows were found with no place left in the search, unless
  // the address was a reading.
  const MatchKind searched = resultRows_ == 0 ? MatchKind::Nothing
                             : FSakuinKobetu.empty() && parts.kind != MatchKind::Reading
                                 ? MatchKind::MunicipalityOnly
                                 : parts.kind;
  resolution_ =
      AddressResolution{FSakuinTodoufuken, FSakuinSichoson, FSakuinKobetu, parts.rest, searched, 0};
  // The place is reported as not found only when the listing fell back to the municipality alone.
  resolution_.placeNotFound = parts.placeNotFound && searched == MatchKind::MunicipalityOnly;
  if (resultRows_ > 0) resolution_.readAs = parts.readAs;
  AddressRest rest = ReadAddressRest(address.readRest, address.streets);
  OrderResultRows(&rest);
  // The rows are reordered in one of two ways. If the search ran on the first near place, each
  // near place is put first. If no prefecture was typed, every municipality the place fits is
  // listed first.
  if (address.nearPlaces.size() > 1 && FSakuinKobetu == address.nearPlaces.front()) {
    PutEachPlaceFirst(address.nearPlaces);
  } else if (parts.prefecture.empty() && !FSakuinSichoson.empty()) {
    ListEveryPlaceItFits();
  }
  if (!address.code.empty() && resultRows_ > 0) {
    // A letterhead's code: the address decides; the resolution tells when they disagree. A
    // short code agrees with the codes it begins.
    std::string first = Cells(0, 1);
    first.erase(std::remove(first.begin(), first.end(), '-'), first.end());
    // Dashes are removed from the first row's code, and the address code is compared against its
    // start. Code 100 agrees with 1000001, while 101 does not.
    resolution_.codeDisagrees = first.compare(0, address.code.size(), address.code) != 0;
  }
  return rest;
}

void TYubinGrid::AddRowsOfPlaces(const std::vector<std::string>& places) {
  // The rows already in the grid stand for places[0]. Only places from the second onward are
  // searched.
  if (resultRows_ == 0 || Stopped()) return;
  auto keyOf = [](const MovedRow& row) {
    std::string key;
    for (const std::string& cell : row.cells) (key += cell) += '\t';
    return key;
  };
  std::vector<MovedRow> rows;
  std::set<std::string> listed;
  for (int r = 1; r <= resultRows_; ++r) {
    rows.push_back(TakeMovedRow(r));
    listed.insert(keyOf(rows.back()));
  }
  const std::string message = FErrMessege;
  const std::string place = FSakuinKobetu;
  for (std::size_t k = 1; k < places.size() && !Stopped(); ++k) {
    FSakuinKobetu = places[k];
    SearchParts();
    for (int r = 1; r <= resultRows_; ++r) {
      MovedRow row = TakeMovedRow(r);
      // set::insert reports whether the key is new, so each distinct row is added only once.
      if (listed.insert(keyOf(row)).second) rows.push_back(std::move(row));
    }
  }
  const bool over = Stopped() || static_cast<int>(rows.size()) > limit_;
  if (static_cast<int>(rows.size()) > limit_) rows.resize(limit_);
  FErrMessege = over ? *limitText_ : message;
  // The place searched before this call is restored, so later steps see the place that the rows
  // were first found for.
  FSakuinKobetu = place;
  std::vector<int> order(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) order[i] = static_cast<int>(i);
  PlaceMovedRows(rows, order);
}

void TYubinGrid::PutEachPlaceFirst(const std::vector<std::string>& places) {
  if (resultRows_ < 2) return;
  std::vector<int> firsts;  // data rows, from 1
  for (const std::string& place : places) {
    int exact = 0, begins = 0;
    // For each place, the first town row that equals it is taken, or else the first town row that
    // begins with it. Office rows and rows without a code are skipped.
    for (int r = 1; r <= resultRows_ && !exact; ++r) {
      if (!Cells(4, r).empty() || Cells(0, r).empty()) continue;
      const std::string town = PlaceWithoutNotes(r);
      if (town == place) {
        exact = r;
      } else if (!begins && town.compare(0, place.size(), place) == 0) {
        begins = r;
      }
    }
    const int r = exact ? exact : begins;
    if (r && std::find(firsts.begin(), firsts.end(), r) == firsts.end()) firsts.push_back(r);
  }
  // Nothing moves unless at least two different rows matched a place.
  if (firsts.size() < 2) return;
  std::vector<int> order;
  for (const int r : firsts) order.push_back(r - 1);
  for (int r = 1; r <= resultRows_; ++r) {
    if (std::find(firsts.begin(), firsts.end(), r) == firsts.end()) order.push_back(r - 1);
  }
  std::vector<MovedRow> rows;
  rows.reserve(static_cast<std::size_t>(resultRows_));
  for (int r = 1; r <= resultRows_; ++r) rows.push_back(TakeMovedRow(r));
  PlaceMovedRows(rows, order);
  // Each place's first row counts as a good row.
  resolution_.goodRows = static_cast<int>(firsts.size());
}

void TYubinGrid::ListEveryPlaceItFits() {
  // The reordering runs only when there is one good row and the first row is a town row whose name
  // without notes is exactly the searched place.
  if (resultRows_ < 2 || FSakuinKobetu.empty() || resolution_.goodRows != 1 ||
      !Cells(4, 1).empty() || PlaceWithoutNotes(1) != FSakuinKobetu) {
    return;
  }
  // The town itself in each other municipality, its first row, not a building's or an office's.
  std::vector<int> others;
  // The first row's prefecture and municipality are taken as already covered, so the others come
  // from other municipalities only.
  std::set<std::string> places{Cells(1, 1) + '\t' + Cells(2, 1)};
  for (int r = 2; r <= resultRows_; ++r) {
    if (!Cells(4, r).empty() || Cells(0, r).empty()) continue;
    const std::string place = Cells(1, r) + '\t' + Cells(2, r);
    if (places.count(place) || PlaceWithoutNotes(r) != FSakuinKobetu) continue;
    places.insert(place);
    others.push_back(r);
  }
  if (others.empty()) return;
  std::vector<int> order{0};
  for (const int r : others) order.push_back(r - 1);
  for (int r = 2; r <= resultRows_; ++r) {
    if (std::find(others.begin(), others.end(), r) == others.end()) order.push_back(r - 1);
  }
  std::string where;
  // The list covers the first row and each row in `others`: exactly the first others.size()+1
  // entries of the order.
  for (std::size_t k = 0; k < order.size() && k <= others.size(); ++k) {
    const int r = order[k] + 1;
    where += (k ? Utf8ToCp932("、") : std::string()) + Cells(1, r) + Cells(2, r);
  }
  std::vector<MovedRow> rows;
  rows.reserve(static_cast<std::size_t>(resultRows_));
  for (int r = 1; r <= resultRows_; ++r) rows.push_back(TakeMovedRow(r));
  PlaceMovedRows(rows, order);
  resolution_.goodRows = static_cast<int>(others.size()) + 1;
  const std::string fits = Utf8ToCp932("「") + FSakuinSichoson + FSakuinKobetu +
                           Utf8ToCp932("」に当たる場所が複数: ") + where;
  // The note is appended to any note already in readAs, after a 、.
  resolution_.readAs =
      resolution_.readAs.empty() ? fits : resolution_.readAs + Utf8ToCp932("、") + fits;
}

}  // namespace pomaret
