// The grid's life, the refresh and the choice of the search.
#include "lookup/yubin_grid.h"

#include <algorithm>
#include <optional>

#include "lookup/address_split.h"
#include "lookup/code_text.h"
#include "lookup/lookup_texts.h"

namespace pomaret {

TYubinGrid::TYubinGrid(RegistryFactory& registry, MessageSink& sink, const TextMeasure& measure,
                       FileSystem& fs, bool checkSetShape)
    : TStringGrid(measure), IndexReaders(registry, sink, fs) {
  CheckSetShape(checkSetShape);
  Sub_OpenSyori();
}

const AddressNames& TYubinGrid::Names() {
  if (!names_) names_ = ReadAddressNames(*this);
  return *names_;
}

const IndexMunicipalities& TYubinGrid::Municipalities() {
  if (!municipalities_) municipalities_.emplace(static_cast<IndexReaders&>(*this));
  return *municipalities_;
}

IndexTownAreas& TYubinGrid::TownAreas() {
  if (!townAreas_) townAreas_.emplace(static_cast<IndexReaders&>(*this));
  return *townAreas_;
}

TYubinGrid::~TYubinGrid() {
  TodoufukenReader.Stream.reset();
  SichosonReader.Stream.reset();
  KobetuReader.Stream.reset();
  ZyusyoReader.Stream.reset();
  ZyusyoSakuinReader.Stream.reset();
  YomiSakuinReader.Stream.reset();
  KobetuMeiSakuinReader.Stream.reset();
  YubinBangoReader.Stream.reset();
}

void TYubinGrid::Sub_SakuinSyori() {
  Canvas.Font.Size = Font.Size;
  FErrMessege.clear();
  SetColCount(5);
  SetRowCount(2);
  FixedCols = 0;
  FixedRows = 1;
  StartRefresh();
  WriteHeader();

  // A code before an address is the letterhead's: the address is searched, the code kept whole.
  const std::optional<LeadingCode> letterhead =
      FSakuinData.empty() ? std::nullopt : LetterheadCode(FSakuinData);
  if (!FSakuinData.empty())
    FSakuinBango = letterhead ? ShownCode(letterhead->digits) : FSakuinData.substr(0, 8);
  const bool code = !letterhead && !FSakuinBango.empty() &&
                    std::all_of(FSakuinBango.begin(), FSakuinBango.end(),
                                [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
  if (code) {
    Sub_SearchYubinBango();
    NoteResolution(true);
  } else {
    Sub_SearchZyusyo();
  }
}

void TYubinGrid::StartRefresh() {
  resultRows_ = 0;
  count_ = 0;
  limit_ = 0;
  limitText_ = nullptr;
  stopped_ = false;
  resolution_ = {};
}

void TYubinGrid::NoteResolution(bool code) {
  // A code searches no part: the parts a query left standing from an earlier one are not its own.
  resolution_ =
      code ? AddressResolution{}
           : AddressResolution{FSakuinTodoufuken, FSakuinSichoson, FSakuinKobetu, {}, {}, 0};
  if (resultRows_ == 0) {
    resolution_.kind = MatchKind::Nothing;
    return;
  }
  resolution_.goodRows = 1;
  if (code) {
    // Every row of a code is the code's as much as the first: a code of several towns, or of
    // several prefectures, is no clear answer.
    resolution_.goodRows = resultRows_;
    resolution_.kind = MatchKind::Code;
  } else if (FSakuinKobetu.empty()) {
    resolution_.kind = FSakuinData.empty() ? MatchKind::Listing : MatchKind::MunicipalityOnly;
  } else {
    resolution_.kind = MatchKind::ExactTown;
  }
}

void TYubinGrid::WriteHeader() {
  namespace t = lookup_text;
  const std::string* headers[5] = {&t::kHeaderYubinBango, &t::kHeaderTodoufuken,
                                   &t::kHeaderSichoson, &t::kHeaderChimei, &t::kHeaderJigyosyo};
  int height = 0;
  for (int col = 0; col < 5; ++col) {
    SetCell(col, 0, *headers[col]);
    // Every refresh shrinks the columns back to their headers.
    SetColWidth(col, Canvas.TextWidth(*headers[col]) + 5);
    height = std::max(height, Canvas.TextHeight(*headers[col]));
  }
  SetRowHeight(0, height + 3);
}

void TYubinGrid::Sub_SearchZyusyo() {
  if (!FSakuinData.empty()) return SearchResolvedAddress();
  SearchPartsOrReadings();
  NoteResolution(false);
  OrderResultRows(nullptr);
}

void TYubinGrid::SearchParts() {
  // A search may follow another of the same refresh that found nothing.
  FErrMessege.clear();
  if (!FSakuinSichoson.empty() && !FSakuinKobetu.empty()) {
    Sub_SearchSichosonKobetu();
  } else if (!FSakuinKobetu.empty()) {
    Sub_SearchKobetu();
  } else if (!FSakuinSichoson.empty()) {
    Sub_SearchSichoson();
  } else if (!FSakuinTodoufuken.empty()) {
    Sub_SearchTodoufuken();
  } else {
    Sub_ListTodoufuken();
  }
}

void TYubinGrid::Sub_SplitSakuinData() {
  AddressParts parts{FSakuinTodoufuken, FSakuinSichoson, FSakuinKobetu};
  SplitAddress(FSakuinData, parts);
  FSakuinTodoufuken = std::move(parts.todoufuken);
  FSakuinSichoson = std::move(parts.sichoson);
  FSakuinKobetu = std::move(parts.kobetu);
}

void TYubinGrid::Sub_CheckKana() { KanaFlag = IsKanaText(KanaText) ? 1 : 0; }

bool TYubinGrid::IsKanaPart(const std::string& part) {
  KanaText = part;
  Sub_CheckKana();
  return KanaFlag == 1;
}

}  // namespace pomaret
