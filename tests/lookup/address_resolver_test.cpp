// The resolver over a few names and a fake of the town areas: the parts, the rest and the kind
// of whole addresses written the ways letterheads and customer lists write them.
#include "lookup/address_resolver.h"

#include <gtest/gtest.h>

#include <map>

#include "lookup/name_variants.h"
#include "platform/codepage.h"

namespace pomaret::test {
namespace {

std::string Cp(const std::string& utf8) { return Utf8ToCp932(utf8); }

class FakeTowns : public TownAreaNames {
 public:
  std::map<std::uint32_t, std::vector<std::string>> towns;
  int questions = 0;
  std::optional<std::string> TownHolding(std::uint32_t municipality,
                                         std::string_view place) override {
    ++questions;
    for (const std::string& town : towns[municipality]) {
      const std::size_t at = town.find(place);
      if (at != std::string::npos) return town.substr(at, place.size());
    }
    return std::nullopt;
  }
  std::optional<std::string> TownHoldingVariant(std::uint32_t municipality,
                                                std::string_view place) override {
    ++questions;
    for (const std::string& town : towns[municipality]) {
      const std::size_t at = FoldVariants(town).find(FoldVariants(place));
      if (at != std::string::npos) return town.substr(at, place.size());
    }
    return std::nullopt;
  }
};

struct Fixture {
  AddressNames names;
  FakeTowns towns;
  Fixture() {
    const std::pair<std::uint32_t, const char*> prefs[] = {
        {13, "東京都"}, {22, "静岡県"}, {26, "京都府"}, {47, "沖縄県"}};
    for (const auto& [n, name] : prefs) names.AddPrefecture(n, Cp(name));
    const struct {
      std::uint32_t pref;
      const char* name;
      std::vector<const char*> towns;
    } cities[] = {
        {13, "千代田区", {"丸の内", "千代田", "霞が関"}}, {13, "品川区", {"上大崎", "大崎"}},
        {22, "浜松市中央区", {"中田島町", "元城町"}},     {22, "浜松市浜名区", {"中瀬"}},
        {26, "京都市中京区", {"虎屋町", "石橋町"}},       {26, "木津川市", {"木津", "船屋町"}},
        {47, "宮古島市", {"平良", "平良西里"}},
    };
    std::uint32_t number = 0;
    for (const auto& city : cities) {
      names.AddMunicipality(city.pref, ++number, Cp(city.name));
      for (const char* town : city.towns) towns.towns[number].push_back(Cp(town));
    }
    names.Seal();
  }
};

TEST(AddressResolver, ReadsAddressesAsTheyAreWritten) {
  Fixture f;
  const struct Case {
    const char* text;
    const char* city;
    const char* place;
    const char* rest;
    MatchKind kind;
  } cases[] = {
      {"東京都千代田区千代田1-1", "千代田区", "千代田", "1-1", MatchKind::ExactTown},
      // A building named after the town keeps the whole rest.
      {"東京都千代田区丸の内1-9-1丸の内ビル", "千代田区", "丸の内", "1-9-1丸の内ビル",
       MatchKind::ExactTown},
      // The suffix split's place is found in the municipality; nothing is shortened.
      {"東京都品川区大崎1-11-2", "品川区", "大崎", "1-11-2", MatchKind::ExactTown},
      // White space between the parts, as a spreadsheet's cells give it.
      {"東京都\t千代田区", "千代田区", "", "", MatchKind::MunicipalityOnly},
      {"東京都\t千代田区\t丸の内\t1-9-1", "千代田区", "丸の内", "1-9-1", MatchKind::ExactTown},
      // An inner 字 the data writes without.
      {"沖縄県宮古島市平良字西里1140", "宮古島市", "平良西里", "1140", MatchKind::ShortenedTown},
      // A ward gone: the town looked for in the city's wards, not cut to 中.
      {"静岡県浜松市中区元城町103-2", "浜松市", "元城町", "103-2", MatchKind::ShortenedTown},
      // Kyoto: the street part set aside, the town after it searched.
      {"京都府京都市中京区烏丸通御池下る虎屋町566-1", "京都市中京区", "虎屋町", "566-1",
       MatchKind::ExactTown},
      // A variant ideograph tried when the typed form finds nothing.
      {"京都府木津川市舟屋町3", "木津川市", "船屋町", "3", MatchKind::Variant},
      // Shortened to what exists, the rest what was cut off.
      {"京都府木津川市木津池田", "木津川市", "木津", "池田", MatchKind::ShortenedTown},
      {"東京都千代田区永田町1-7-1", "千代田区", "", "永田町1-7-1", MatchKind::MunicipalityOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ResolvedAddress r = ResolveAddress(Cp(c.text), f.names, f.towns);
    EXPECT_EQ(Cp932ToUtf8(r.parts.municipality), c.city);
    EXPECT_EQ(Cp932ToUtf8(r.parts.place), c.place);
    EXPECT_EQ(Cp932ToUtf8(r.parts.rest), c.rest);
    EXPECT_EQ(r.parts.kind, c.kind);
  }
}

TEST(AddressResolver, SetsAsideALetterheadsCodeAndAStreetPart) {
  Fixture f;
  ResolvedAddress r = ResolveAddress(Cp("〒100-0005東京都千代田区丸の内1-9-1"), f.names, f.towns);
  EXPECT_EQ(r.code, "1000005");
  EXPECT_EQ(Cp932ToUtf8(r.parts.place), "丸の内");
  EXPECT_EQ(Cp932ToUtf8(r.parts.rest), "1-9-1");

  r = ResolveAddress(Cp("京都府京都市中京区烏丸通御池下る虎屋町566-1"), f.names, f.towns);
  EXPECT_EQ(Cp932ToUtf8(r.streets), "烏丸通御池下る");
  // A code alone is no letterhead; nor are digits that run on.
  EXPECT_EQ(ResolveAddress(Cp("〒100-00051"), f.names, f.towns).code, "");
}

TEST(AddressResolver, ReadingsNamesAndUnknownTexts) {
  Fixture f;
  ResolvedAddress r = ResolveAddress(Cp("しんじゅく"), f.names, f.towns);
  EXPECT_EQ(r.parts.kind, MatchKind::Reading);
  // Searched as typed first: a reading may also spell a name (あいの里).
  EXPECT_EQ(Cp932ToUtf8(r.parts.place), "しんじゅく");

  // A name without a municipality is searched across the country, as printed after as typed.
  r = ResolveAddress(Cp("株式会社三菱UFJ銀行"), f.names, f.towns);
  EXPECT_EQ(Cp932ToUtf8(r.parts.place), "株式会社三菱ＵＦＪ銀行");
  EXPECT_EQ(r.parts.kind, MatchKind::ExactTown);
  EXPECT_FALSE(r.otherPlaces.empty());
  r = ResolveAddress(Cp("丸の内1-9-1"), f.names, f.towns);
  EXPECT_EQ(Cp932ToUtf8(r.parts.place), "丸の内");
  EXPECT_EQ(Cp932ToUtf8(r.parts.rest), "1-9-1");

  // Compatibility ideographs read as their unified forms.
  EXPECT_EQ(Cp932ToUtf8(AddressAsWritten(Cp("\uFA11 \uFA10　ab"))), "崎塚ａｂ");
  EXPECT_EQ(Cp932ToUtf8(AddressAsWritten(Cp("東京\uFA26\uFA19田\uF9DC"))), "東京都神田隆");
}

}  // namespace
}  // namespace pomaret::test
