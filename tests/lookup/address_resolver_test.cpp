// The resolver over a few names and a fake of the town areas: the parts, the rest and the kind
// of whole addresses written the ways letterheads and customer lists write them.
#include "lookup/address_resolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "fake_town_areas.h"
#include "lookup/name_variants.h"
#include "platform/codepage.h"

namespace pomaret::test {
namespace {

std::string Cp(const std::string& utf8) { return Utf8ToCp932(utf8); }

struct Fixture {
  AddressNames names;
  FakeTowns towns;
  Fixture() {
    const std::pair<std::uint32_t, const char*> prefs[] = {
        {13, "東京都"}, {14, "神奈川県"}, {22, "静岡県"}, {23, "愛知県"},
        {26, "京都府"}, {27, "大阪府"},   {47, "沖縄県"}};
    for (const auto& [n, name] : prefs) names.AddPrefecture(n, Cp(name));
    const struct {
      std::uint32_t pref;
      const char* name;
      std::vector<const char*> towns;
    } cities[] = {
        {13, "千代田区", {"丸の内", "千代田", "霞が関"}},
        {13, "品川区", {"上大崎", "大崎", "大井"}},
        {22, "浜松市中央区", {"中田島町", "元城町"}},
        {22, "浜松市浜名区", {"中瀬"}},
        {26, "京都市中京区", {"虎屋町", "石橋町"}},
        {26, "木津川市", {"木津", "船屋町"}},
        {47, "宮古島市", {"平良", "平良西里"}},
        {13, "港区", {"六本木", "芝"}},
        {14, "横浜市港北区", {"綱島東", "綱島西", "新横浜"}},
        {14, "横浜市中区", {"山下町", "本町"}},
        {23, "名古屋市中区", {"丸の内", "栄", "本町"}},
        {27, "大阪市西区", {"南堀江"}},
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

// Only where the typed name finds nothing: one mistyped character read as the one town name that
// near, and a ward written without its city searched in the cities with that ward.
TEST(AddressResolver, ReadsOneMistypedCharacterAndAWardWithoutItsCity) {
  Fixture f;
  const struct Case {
    const char* text;
    const char* city;
    const char* place;
    const char* rest;
    MatchKind kind;
    const char* readAs;
  } cases[] = {
      // The whole length corrected beats the shortening to 六本.
      {"東京都港区六本本6-10-1", "港区", "六本木", "6-10-1", MatchKind::Corrected,
       "「六本本」を「六本木」として検索"},
      {"神奈川県横浜市港北区網島東1-1", "横浜市港北区", "綱島東", "1-1", MatchKind::Corrected,
       "「網島東」を「綱島東」として検索"},
      // Four towns begin with 綱島: one name that near all the same.
      {"神奈川県横浜市港北区網島1-1", "横浜市港北区", "綱島", "1-1", MatchKind::Corrected,
       "「網島」を「綱島」として検索"},
      // A doubled and a dropped character.
      {"東京都港区六本本木1", "港区", "六本木", "1", MatchKind::Corrected,
       "「六本本木」を「六本木」として検索"},
      {"神奈川県横浜市港北区新浜3", "横浜市港北区", "新横浜", "3", MatchKind::Corrected,
       "「新浜」を「新横浜」として検索"},
      // Two names as near: neither is taken alone; both are named and searched.
      {"東京都品川区大沢1", "品川区", "大崎", "1", MatchKind::Corrected,
       "「大沢」に近い町域が複数: 大崎、大井"},
      // A name the data holds as typed, and one character, are never corrected.
      {"東京都港区芝5", "港区", "芝", "5", MatchKind::ExactTown, ""},
      {"東京都港区柴5", "港区", "", "柴5", MatchKind::MunicipalityOnly, ""},
      // A ward alone: the one city whose ward holds the town, or every one that does.
      {"中区丸の内1-1", "名古屋市中区", "丸の内", "1-1", MatchKind::WardAlone,
       "「中区」を「名古屋市中区」として検索"},
      {"西区南堀江1-2-3", "大阪市西区", "南堀江", "1-2-3", MatchKind::WardAlone,
       "「西区」を「大阪市西区」として検索"},
      {"中区本町2", "中区", "本町", "2", MatchKind::WardAlone,
       "「中区」を「横浜市中区、名古屋市中区」として検索"},
      {"愛知県中区本町2", "名古屋市中区", "本町", "2", MatchKind::WardAlone,
       "「中区」を「名古屋市中区」として検索"},
      // A ward that holds no such town leaves the place to the search across the country.
      {"中区千代田1", "", "中区千代田", "", MatchKind::ExactTown, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ResolvedAddress r = ResolveAddress(Cp(c.text), f.names, f.towns);
    EXPECT_EQ(Cp932ToUtf8(r.parts.municipality), c.city);
    EXPECT_EQ(Cp932ToUtf8(r.parts.place), c.place);
    EXPECT_EQ(Cp932ToUtf8(r.parts.rest), c.rest);
    EXPECT_EQ(r.parts.kind, c.kind);
    EXPECT_EQ(Cp932ToUtf8(r.parts.readAs), c.readAs);
    EXPECT_EQ(r.nearPlaces.size(), std::string(c.text) == "東京都品川区大沢1" ? 2u : 0u);
  }
}

// A municipality the prefecture does not hold as typed, read as its one name one edit away.
TEST(AddressResolver, ReadsAMunicipalityOneCharacterOff) {
  Fixture f;
  const struct Case {
    const char* text;
    const char* city;
    const char* place;
    const char* readAs;
  } cases[] = {
      {"沖縄県宮古島平良1", "宮古島市", "平良", "宮古島 を 宮古島市 として検索"},
      {"沖縄県宮古鳥市平良1", "宮古島市", "平良", "宮古鳥市 を 宮古島市 として検索"},
      {"京都府木津用市木津1", "木津川市", "木津", "木津用市 を 木津川市 として検索"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ResolveAddress(Cp(c.text), f.names, f.towns).parts.municipality, "");
    const std::optional<ResolvedAddress> r = ResolveOtherwise(Cp(c.text), f.names, f.towns);
    ASSERT_TRUE(r);
    EXPECT_EQ(Cp932ToUtf8(r->parts.municipality), c.city);
    EXPECT_EQ(Cp932ToUtf8(r->parts.place), c.place);
    EXPECT_EQ(r->parts.kind, MatchKind::Corrected);
    EXPECT_EQ(Cp932ToUtf8(r->parts.readAs), c.readAs);
  }
  // Without its prefecture a name is not corrected: too many are near across the country.
  EXPECT_FALSE(ResolveOtherwise(Cp("宮古鳥市平良1"), f.names, f.towns));
}

TEST(AddressResolver, OneEditIsCountedInCharactersNeverBytes) {
  const struct Case {
    const char* a;
    const char* b;
    bool near;
  } cases[] = {
      {"網島", "綱島", true},       {"六本本", "六本木", true},   {"上崎", "上大崎", true},
      {"六本木木", "六本木", true}, {"六本木", "六本木", false},  {"網島東", "綱島西", false},
      {"大崎", "大崎ab", false},    {"つくば", "つくば市", true}, {"ab", "ａb", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    EXPECT_EQ(OneEditApart(Cp(c.a), Cp(c.b)), c.near);
    EXPECT_EQ(OneEditApart(Cp(c.b), Cp(c.a)), c.near);
  }
  // A beginning at least two characters long, and no beginning of the typed text.
  EXPECT_EQ(Cp932ToUtf8(BeginningOneEditAway(Cp("綱島東"), Cp("網島"))), "綱島");
  EXPECT_EQ(BeginningOneEditAway(Cp("六本木"), Cp("六本本")), Cp("六本木"));
  EXPECT_EQ(BeginningOneEditAway(Cp("芝浦"), Cp("柴")), "");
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
