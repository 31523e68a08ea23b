// An office named beside its address: before it, after its block numbers or a building, whole or
// shortened. The municipality's offices are read from the index when a query names one, and the
// office that fits best answers instead of its town.
#include <optional>

#include "lookup/address_resolver.h"
#include "lookup/address_split.h"
#include "lookup/office_names.h"
#include "lookup/yubin_grid.h"
#include "platform/codepage.h"
#include "platform/cp932_encode.h"

namespace pomaret {

namespace {

const std::string& Open() {
  static const std::string open = Cp932Literal("「");
  return open;
}
const std::string& ReadAs() {
  static const std::string readAs = Cp932Literal("」を「");
  return readAs;
}
const std::string& Searched() {
  static const std::string searched = Cp932Literal("」として検索");
  return searched;
}
const std::string& NotFound() {
  static const std::string notFound = Cp932Literal("」に当たる事業所なし");
  return notFound;
}
const std::string& Several() {
  static const std::string several = Cp932Literal("」に当たる事業所が複数: ");
  return several;
}
const std::string& Also() {
  static const std::string also = Cp932Literal("、");
  return also;
}

bool FoundTown(MatchKind kind) {
  return kind != MatchKind::Nothing && kind != MatchKind::Listing &&
         kind != MatchKind::MunicipalityOnly;
}

}  // namespace

std::vector<OfficeOfMunicipality> TYubinGrid::OfficesOf(std::string_view prefecture,
                                                        std::string_view municipality) {
  std::vector<OfficeOfMunicipality> out;
  const AddressNames& names = Names();
  for (const AddressNames::Municipality& city : names.Municipalities()) {
    if (city.name != municipality ||
        !ContainsBytes(names.PrefectureName(city.prefecture), prefecture)) {
      continue;
    }
    // A municipality's entries are walked once for the set's life: a list names the same
    // municipalities again and again, with buildings that name no office.
    auto cached = officesOf_.find(city.number);
    if (cached == officesOf_.end()) {
      std::vector<OfficeOfMunicipality> offices;
      ZyusyoSakuinReader.Target = city.number;
      Sub_GetZyusyoSakuin_Rec();
      while (ZyusyoSakuinReader.Eof == 0 &&
             ZyusyoSakuinReader.Rec.SichosonNo.Get() == city.number) {
        KobetuReader.Target = ZyusyoSakuinReader.Rec.KobetuNo.Get();
        sub_GetKobetuDirect_rec();
        if (KobetuReader.Rec.JigyosyoFlag == 1) {
          ZyusyoReader.Target = KobetuReader.Rec.RecNo.Get();
          Sub_GetZyusyo_Rec();
          offices.push_back({KobetuReader.Rec.KobetuMei.Get(), ZyusyoReader.Rec.Zyusyo.Get()});
        }
        Sub_GetNextZyusyoSakuin_Rec();
      }
      cached = officesOf_.emplace(city.number, std::move(offices)).first;
    }
    out.insert(out.end(), cached->second.begin(), cached->second.end());
  }
  return out;
}

void TYubinGrid::SearchResolvedAddress() {
  const AddressRest rest = SearchWrittenAddress();
  const std::string& tail = rest.building;
  const bool found = FoundTown(resolution_.kind);
  // A name before the address: where nothing was found as written, or where the text names a
  // prefecture after its start (あま市役所 愛知県あま市…, whose name begins as a municipality
  // does).
  const std::string text = AddressAsWritten(FSakuinData);
  if (!found || NamesPrefecture(std::string_view(text).substr(CharLengthAt(text, 0)), Names())) {
    if (const std::optional<std::size_t> at = AddressAfterName(text, Names(), found)) {
      const std::string data = FSakuinData, typed = typedData_;
      FSakuinData = text.substr(*at);
      typedData_.clear();
      SearchWrittenAddress();
      FSakuinData = data;
      typedData_ = typed;
      if (FoundTown(resolution_.kind) && !resolution_.municipality.empty()) {
        return AnswerNamedOffice(text.substr(0, *at), true, false);
      }
      // No address after the name either: the answer as the whole text gave it.
      SearchWrittenAddress();
    }
    if (!found) return;
  }
  // An office's whole name where the town would be: the data's own answer.
  if (tail.empty() || resolution_.kind == MatchKind::Office) return;
  // A building in a town's note chose the row: the building is the data's, and only a name with
  // its company form after it, whole, is an office's.
  const bool sure = WritesCompanyForm(tail);
  if (resolution_.kind == MatchKind::TownByNote && !sure) return;
  // A name with a floor after it is a building's (池袋ビル5階): an office only when it is the
  // office's whole name, not the end of another one's.
  AnswerNamedOffice(tail, sure, resolution_.kind == MatchKind::TownByNote || rest.HasFloor());
}

void TYubinGrid::AnswerNamedOffice(const std::string& name, bool sure, bool whole) {
  const std::vector<OfficeOfMunicipality> offices =
      OfficesOf(resolution_.prefecture, resolution_.municipality);
  const OfficeChoice choice = ChooseOffice(name, offices, resolution_.place);
  auto say = [&](std::string message) {
    std::string& readAs = resolution_.readAs;
    readAs = readAs.empty() ? std::move(message) : readAs + Also() + message;
  };
  if (choice.best.empty() || (whole && !choice.whole)) {
    if (sure) say(Open() + name + NotFound());
    return;
  }
  if (choice.best.size() > 1) {
    if (!sure && !choice.whole) return;
    // No one office: the town's code stays first, and the offices are there to choose from.
    std::string list;
    for (const std::size_t i : choice.best) {
      if (!list.empty()) list += Also();
      list += offices[i].name;
    }
    resolution_.goodRows = std::max(resolution_.goodRows, static_cast<int>(choice.best.size()));
    say(Open() + name + Several() + list);
    return;
  }
  const std::string& office = offices[choice.best.front()].name;
  const AddressResolution before = resolution_;
  FSakuinKobetu = office;
  SearchParts();
  if (resultRows_ == 0 || Cells(4, 1).empty()) {
    SearchWrittenAddress();
    return;
  }
  resolution_ = before;
  resolution_.place = office;
  resolution_.kind = MatchKind::OfficeNamed;
  resolution_.readAs = Open() + name + ReadAs() + office + Searched();
  if (!before.readAs.empty()) resolution_.readAs = before.readAs + Also() + resolution_.readAs;
  OrderResultRows(nullptr);
}

}  // namespace pomaret
