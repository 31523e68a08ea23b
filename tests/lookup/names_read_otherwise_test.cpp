// Addresses that do not write their names as the data does, over a few names and a fake of the
// town areas: municipalities that are gone (the chain of changes followed, a designated city's
// wards), other forms of characters in each part, and how the answer says what it read. A name the
// data holds as typed is never read otherwise.
#include <gtest/gtest.h>

#include <map>

#include "fake_town_areas.h"
#include "lookup/address_resolver.h"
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
        {7, "福島県"},    {8, "茨城県"},  {11, "埼玉県"}, {13, "東京都"},
        {14, "神奈川県"}, {18, "福井県"}, {20, "長野県"}, {21, "岐阜県"},
        {22, "静岡県"},   {23, "愛知県"}, {27, "大阪府"}, {46, "鹿児島県"}};
    for (const auto& [n, name] : prefs) names.AddPrefecture(n, Cp(name));
    const struct {
      std::uint32_t pref;
      const char* name;
      std::vector<const char*> towns;
    } cities[] = {
        // 高砂 in a ward before the one named after the gone city: the ward must decide.
        {11, "さいたま市中央区", {"本町東", "高砂"}},
        {11, "さいたま市浦和区", {"高砂"}},
        {46, "霧島市", {"国分中央"}},
        // 本町 of another ward first: the gone name before the town must decide.
        {7, "南相馬市", {"小高区本町", "原町区本町"}},
        {23, "豊田市", {"武節町"}},
        {21, "中津川市", {"山口"}},
        {18, "坂井市", {"三国町油屋"}},
        {8, "龍ケ崎市", {"馴柴町"}},
        {14, "茅ヶ崎市", {"本村"}},
        {13, "千代田区", {"丸の内", "舟入", "船入"}},
        {22, "浜松市中央区", {"元城町"}},
        {27, "大阪市北区", {"梅田"}},
    };
    std::uint32_t number = 0;
    for (const auto& city : cities) {
      names.AddMunicipality(city.pref, ++number, Cp(city.name));
      for (const char* town : city.towns) towns.towns[number].push_back(Cp(town));
    }
    const char* changes[][4] = {
        {"埼玉県", "与野市", "埼玉県", "さいたま市"},
        {"埼玉県", "浦和市", "埼玉県", "さいたま市"},
        {"鹿児島県", "国分市", "鹿児島県", "霧島市"},
        {"福島県", "原町市", "福島県", "南相馬市"},
        // A chain: the town moved to another county, then into a city.
        {"愛知県", "北設楽郡稲武町", "愛知県", "東加茂郡稲武町"},
        {"愛知県", "東加茂郡稲武町", "愛知県", "豊田市"},
        // Into another prefecture.
        {"長野県", "木曽郡山口村", "岐阜県", "中津川市"},
        {"福井県", "坂井郡三国町", "福井県", "坂井市"},
        // A circle in a damaged table ends.
        {"愛知県", "甲町", "愛知県", "乙町"},
        {"愛知県", "乙町", "愛知県", "甲町"},
    };
    for (const auto& c : changes) names.AddFormer(Cp(c[0]), Cp(c[1]), Cp(c[2]), Cp(c[3]));
    names.Seal();
  }
};

struct Case {
  const char* text;
  const char* prefecture;
  const char* city;
  const char* place;
  const char* rest;
  MatchKind kind;
  const char* readAs;
};

void Check(const Case& c, const ResolvedAddress& r) {
  EXPECT_EQ(Cp932ToUtf8(r.parts.prefecture), c.prefecture);
  EXPECT_EQ(Cp932ToUtf8(r.parts.municipality), c.city);
  EXPECT_EQ(Cp932ToUtf8(r.parts.place), c.place);
  EXPECT_EQ(Cp932ToUtf8(r.parts.rest), c.rest);
  EXPECT_EQ(r.parts.kind, c.kind);
  EXPECT_EQ(Cp932ToUtf8(r.parts.readAs), c.readAs);
}

TEST(NamesReadOtherwise, AGoneMunicipalityIsReadAsWhatItBecame) {
  Fixture f;
  const auto old = MatchKind::OldMunicipality;
  const Case cases[] = {
      {"埼玉県与野市本町東1-2", "埼玉県", "さいたま市", "本町東", "1-2", old,
       "旧 与野市 を さいたま市 として検索"},
      {"与野市本町東1-2", "埼玉県", "さいたま市", "本町東", "1-2", old,
       "旧 与野市 を さいたま市 として検索"},
      {"埼玉県浦和市高砂3-1", "埼玉県", "さいたま市浦和区", "高砂", "3-1", old,
       "旧 浦和市 を さいたま市 として検索"},
      {"鹿児島県国分市中央1-1", "鹿児島県", "霧島市", "国分中央", "1-1", old,
       "旧 国分市 を 霧島市 として検索"},
      {"福島県原町市本町1-1", "福島県", "南相馬市", "原町区本町", "1-1", old,
       "旧 原町市 を 南相馬市 として検索"},
      {"愛知県北設楽郡稲武町武節町1", "愛知県", "豊田市", "武節町", "1", old,
       "旧 北設楽郡稲武町 を 豊田市 として検索"},
      {"愛知県稲武町武節町1", "愛知県", "豊田市", "武節町", "1", old,
       "旧 稲武町 を 豊田市 として検索"},
      {"長野県木曽郡山口村山口1", "岐阜県", "中津川市", "山口", "1", old,
       "旧 木曽郡山口村 を 中津川市 として検索"},
      // No town: the municipality it became, saying so.
      {"埼玉県与野市", "埼玉県", "さいたま市", "", "", MatchKind::MunicipalityOnly,
       "旧 与野市 を さいたま市 として検索"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<ResolvedAddress> r = ResolveOtherwise(Cp(c.text), f.names, f.towns);
    ASSERT_TRUE(r.has_value());
    Check(c, *r);
    // Read as written, the text names no municipality: the search tries it first.
    EXPECT_EQ(ResolveAddress(Cp(c.text), f.names, f.towns).parts.municipality, "");
  }
  EXPECT_FALSE(ResolveOtherwise(Cp("愛知県甲町1"), f.names, f.towns).has_value());
  EXPECT_FALSE(ResolveOtherwise(Cp("東京都千代田区丸の内1"), f.names, f.towns).has_value());
}

TEST(NamesReadOtherwise, OtherFormsOfCharactersInEachPart) {
  Fixture f;
  const auto variant = MatchKind::Variant;
  // The prefecture or the municipality: read only when the text as written names none.
  const Case otherwise[] = {
      {"大坂府大阪市北区梅田1-1", "大阪府", "大阪市北区", "梅田", "1-1", variant,
       "大坂府 を 大阪府 として検索"},
      {"静岡県濱松市中央区元城町1", "静岡県", "浜松市中央区", "元城町", "1", variant,
       "濱松市中央区 を 浜松市中央区 として検索"},
      {"東京都千代田區丸の内1", "東京都", "千代田区", "丸の内", "1", variant,
       "千代田區 を 千代田区 として検索"},
  };
  for (const Case& c : otherwise) {
    SCOPED_TRACE(c.text);
    const std::optional<ResolvedAddress> r = ResolveOtherwise(Cp(c.text), f.names, f.towns);
    ASSERT_TRUE(r.has_value());
    Check(c, *r);
  }
  // The town, and a designated city's ward, inside a municipality the text writes as the data does.
  const Case typed[] = {
      {"東京都千代田区丸之内1-1", "東京都", "千代田区", "丸の内", "1-1", variant,
       "丸之内 を 丸の内 として検索"},
      {"東京都千代田区丸ノ内1-1", "東京都", "千代田区", "丸の内", "1-1", variant,
       "丸ノ内 を 丸の内 として検索"},
      {"静岡県浜松市中央區元城町1", "静岡県", "浜松市中央区", "元城町", "1", variant,
       "浜松市中央區 を 浜松市中央区 として検索"},
      // Both forms are names of the data: each is taken as typed, and said to be sure.
      {"東京都千代田区舟入1", "東京都", "千代田区", "舟入", "1", MatchKind::ExactTown, ""},
      {"東京都千代田区船入1", "東京都", "千代田区", "船入", "1", MatchKind::ExactTown, ""},
      // ヶ and ケ where the municipality's name ends: searched as the data spells it.
      {"茨城県龍ヶ崎市3710", "茨城県", "龍ケ崎市", "", "3710", MatchKind::MunicipalityOnly, ""},
      {"神奈川県茅ケ崎市", "神奈川県", "茅ヶ崎市", "", "", MatchKind::MunicipalityOnly, ""},
  };
  for (const Case& c : typed) {
    SCOPED_TRACE(c.text);
    Check(c, ResolveAddress(Cp(c.text), f.names, f.towns));
  }
  // A place the data holds as typed that begins with a gone name keeps its reading as written.
  const ResolvedAddress held = ResolveAddress(Cp("三国町油屋5"), f.names, f.towns);
  EXPECT_EQ(Cp932ToUtf8(held.parts.place), "三国町油屋");
  EXPECT_EQ(held.parts.kind, MatchKind::ExactTown);
  EXPECT_EQ(held.parts.readAs, "");
}

TEST(NamesReadOtherwise, TheVariantTableFoldsEachSourceAndKeepsLengths) {
  const std::pair<const char*, const char*> same[] = {
      {"濱松", "浜松"},         {"齋藤", "斎藤"}, {"龍ヶ崎", "竜ケ崎"}, {"軽井澤", "軽井沢"},
      {"京田邉", "京田辺"},     {"髙崎", "高崎"}, {"一ノ関", "一の関"}, {"一之関", "一の関"},
      {"八坂祗園", "八坂祇園"}, {"山ロ", "山口"}, {"ぁま", "あま"},     {"塩釜", "塩竈"}};
  for (const auto& [a, b] : same) {
    SCOPED_TRACE(a);
    EXPECT_EQ(FoldVariants(Cp(a)), FoldVariants(Cp(b)));
    EXPECT_EQ(FoldVariants(Cp(a)).size(), Cp(a).size());
  }
  EXPECT_NE(FoldVariants(Cp("浜松")), FoldVariants(Cp("海松")));
  // Half-width kana and ASCII have no variants and stay as they are.
  EXPECT_EQ(FoldVariants(Cp("ｱ1-2")), Cp("ｱ1-2"));
  EXPECT_GT(VariantPairCount(VariantSource::Kanjidic2), 0u);
  EXPECT_GT(VariantPairCount(VariantSource::Unihan), 0u);
}

}  // namespace
}  // namespace pomaret::test
