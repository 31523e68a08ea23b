// Whole addresses through the grid over a small set: the suffix split's answer where its parts are
// real names and list something, else the split by the real names with the place shortened to
// what exists; and readings typed in hiragana or full-width katakana.
#include <gtest/gtest.h>

#include <memory>

#include "lookup/lookup_texts.h"
#include "lookup/small_set_grid.h"
#include "lookup/yubin_grid.h"

namespace pomaret::test {
namespace {

// Prefecture codes run from 01 without a gap, as the lookup needs them.
std::vector<TownArea> Towns() {
  return {
      {"01101", "0600042", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ", "ｵｵﾄﾞｵﾘﾆｼ", "北海道", "札幌市中央区",
       "大通西"},
      {"01102", "0010010", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼｷﾀｸ", "ｷﾀ10ｼﾞｮｳﾆｼ", "北海道", "札幌市北区",
       "北十条西"},
      {"01408", "0481100", "ﾎｯｶｲﾄﾞｳ", "ﾖｲﾁｸﾞﾝﾆｷﾁｮｳ", "ｵｵｴ", "北海道", "余市郡仁木町", "大江"},
      {"02102", "1040032", "ﾄｳｷｮｳﾄ", "ﾁｭｳｵｳｸ", "ﾊｯﾁｮｳﾎﾞﾘ", "東京都", "中央区", "八丁堀"},
      {"02102", "1040061", "ﾄｳｷｮｳﾄ", "ﾁｭｳｵｳｸ", "ｷﾞﾝｻﾞ", "東京都", "中央区", "銀座"},
      {"02104", "1600023", "ﾄｳｷｮｳﾄ", "ｼﾝｼﾞｭｸｸ", "ﾆｼｼﾝｼﾞｭｸ", "東京都", "新宿区", "西新宿"},
      {"02104", "1600022", "ﾄｳｷｮｳﾄ", "ｼﾝｼﾞｭｸｸ", "ｼﾝｼﾞｭｸ", "東京都", "新宿区", "新宿"},
      {"02206", "1830023", "ﾄｳｷｮｳﾄ", "ﾌﾁｭｳｼ", "ﾐﾔﾁｮｳ", "東京都", "府中市", "宮町"},
      {"03207", "2530041", "ｶﾅｶﾞﾜｹﾝ", "ﾁｶﾞｻｷｼ", "ﾁｶﾞｻｷ", "神奈川県", "茅ヶ崎市", "茅ヶ崎"},
      {"04202", "5100085", "ﾐｴｹﾝ", "ﾖｯｶｲﾁｼ", "ｽﾜﾁｮｳ", "三重県", "四日市市", "諏訪町"},
      {"05214", "6190214", "ｷｮｳﾄﾌ", "ｷﾂﾞｶﾞﾜｼ", "ｷﾂﾞ", "京都府", "木津川市", "木津"},
      {"06106", "5500015", "ｵｵｻｶﾌ", "ｵｵｻｶｼﾆｼｸ", "ﾐﾅﾐﾎﾘｴ", "大阪府", "大阪市西区", "南堀江"},
      {"07428", "6493503", "ﾜｶﾔﾏｹﾝ", "ﾋｶﾞｼﾑﾛｸﾞﾝｸｼﾓﾄﾁｮｳ", "ｸｼﾓﾄ", "和歌山県", "東牟婁郡串本町",
       "串本"},
      {"08201", "0700031", "ｲﾊﾞﾗｷｹﾝ", "ﾐﾄｼ", "1ｼﾞｮｳﾄﾞｵﾘ", "茨城県", "水戸市", "１条通"},
      {"08201", "3100001", "ｲﾊﾞﾗｷｹﾝ", "ﾐﾄｼ", "ｱｵﾊﾞ", "茨城県", "水戸市", "青葉"},
      {"08201", "3100002", "ｲﾊﾞﾗｷｹﾝ", "ﾐﾄｼ", "ｱｵﾊﾞﾀﾞｲ", "茨城県", "水戸市", "あおば台"},
  };
}

struct Answer {
  // Column 0 (code) and column 2 (municipality) of every data row.
  std::vector<std::string> codes, cities;
  std::string pref, city, place;
};

class AddressUnderstanding : public SmallSetGridTest<AddressUnderstanding> {
 public:
  static bool BuildSet(const std::string& dir) { return BuildIndexSet(dir, Towns()); }

 protected:
  Answer Run(const std::string& data, const std::string& pref = {}, const std::string& city = {},
             const std::string& place = {}) {
    grid->SetSakuinData(Utf8ToCp932(data));
    grid->SetSakuinBango("");
    grid->SetSakuinTodoufuken(Utf8ToCp932(pref));
    grid->SetSakuinSichoson(Utf8ToCp932(city));
    grid->SetSakuinKobetu(Utf8ToCp932(place));
    grid->Sub_SakuinSyori();
    Answer a;
    for (int r = 1; r <= grid->ResultCount(); ++r) {
      a.codes.push_back(grid->Cells(0, r));
      a.cities.push_back(Cp932ToUtf8(grid->Cells(2, r)));
    }
    a.pref = Cp932ToUtf8(grid->SakuinTodoufuken());
    a.city = Cp932ToUtf8(grid->SakuinSichoson());
    a.place = Cp932ToUtf8(grid->SakuinKobetu());
    return a;
  }
};

using Codes = std::vector<std::string>;

TEST_F(AddressUnderstanding, WholeAddressesFindTheirTownArea) {
  struct Case {
    const char* text;
    Codes codes;
    const char* pref;
    const char* city;
    const char* place;
  };
  const Case cases[] = {
      // The suffix split's parts are real names and list something: they stay as it cut them.
      {"北海道札幌市中央区大通西1", {"060-0042"}, "北海道", "札幌市中央区", "大通西"},
      {"北海道札幌市大通西", {"060-0042"}, "北海道", "札幌市", "大通西"},
      {"和歌山県串本町串本", {"649-3503"}, "和歌山県", "串本町", "串本"},
      // Suffix parts that name nothing real.
      {"三重県四日市市諏訪町1-2", {"510-0085"}, "三重県", "四日市市", "諏訪町"},
      {"府中市宮町", {"183-0023"}, "", "府中市", "宮町"},
      {"余市郡仁木町大江", {"048-1100"}, "", "余市郡仁木町", "大江"},
      {"和歌山県串本町大字串本", {"649-3503"}, "和歌山県", "東牟婁郡串本町", "串本"},
      // Real suffix parts that list nothing.
      {"大阪府大阪市西区南堀江一丁目2番3号", {"550-0015"}, "大阪府", "大阪市西区", "南堀江"},
      {"東京都中央区八丁堀三丁目", {"104-0032"}, "東京都", "中央区", "八丁堀"},
      {"神奈川県茅ケ崎市茅ケ崎", {"253-0041"}, "神奈川県", "茅ヶ崎市", "茅ヶ崎"},
      {"北海道札幌市北区北十条西一丁目", {"001-0010"}, "北海道", "札幌市北区", "北十条西"},
      // A town that writes its numeral before 条 in digits, however it is typed.
      {"茨城県水戸市1条通2番", {"070-0031"}, "茨城県", "水戸市", "１条通"},
      {"水戸市一条通", {"070-0031"}, "", "水戸市", "１条通"},
      // The place shortened to the longest beginning that exists; none left: the municipality.
      {"京都府木津川市木津池田", {"619-0214"}, "京都府", "木津川市", "木津"},
      {"東京都中央区日本橋", {"104-0032", "104-0061"}, "東京都", "中央区", ""},
      // No municipality: the place within the prefecture, else the prefecture's municipalities.
      {"東京都銀座二丁目", {"104-0061"}, "東京都", "", "銀座"},
      {"東京都銀河", {"", "", ""}, "東京都", "", ""},
      // A place typed in hiragana after the names.
      {"東京都新宿区にししんじゅく", {"160-0023"}, "東京都", "新宿区", "ﾆｼｼﾝｼﾞｭｸ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Answer a = Run(c.text);
    EXPECT_EQ(a.codes, c.codes);
    EXPECT_EQ(a.pref, c.pref);
    EXPECT_EQ(a.city, c.city);
    EXPECT_EQ(a.place, c.place);
    EXPECT_EQ(grid->ErrMessege(), "");
  }
  // The prefecture listing of the last but one: 東京都's three municipalities.
  Run("東京都銀河");
  EXPECT_EQ(Cp932ToUtf8(grid->Cells(2, 3)), "府中市");
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(AddressUnderstanding, TextOfNoKnownNameKeepsTheSuffixSplitAndFindsNothing) {
  for (const char* text : {"銀河", "千代田区銀河", "ﾖｺﾊﾏ"}) {
    SCOPED_TRACE(text);
    const Answer literal = Run(text);
    EXPECT_EQ(grid->ErrMessege(), lookup_text::kNoMatch);
    EXPECT_EQ(literal.codes, Codes{});
  }
  const Answer a = Run("千代田区銀河");
  EXPECT_EQ(a.pref, "");
  EXPECT_EQ(a.city, "千代田区");
  EXPECT_EQ(a.place, "銀河");
}

TEST_F(AddressUnderstanding, ReadingsInAnyKanaFindWhatTheHalfWidthFormFinds) {
  struct Case {
    const char* data = "";
    const char* pref = "";
    const char* city = "";
    const char* place = "";
  };
  // Each row: the half-width query, then its forms typed in hiragana and full-width katakana.
  const Case forms[][3] = {
      {{"ﾆｼｼﾝｼﾞｭｸ"}, {"にししんじゅく"}, {"ニシシンジュク"}},
      {{"", "", "", "ｼﾝｼﾞｭｸ"}, {"", "", "", "しんじゅく"}, {"", "", "", "シンジュク"}},
      {{"", "", "ｼﾝｼﾞｭｸ"}, {"", "", "しんじゅく"}, {"", "", "シンジュク"}},
      {{"", "ﾄｳｷｮｳ", "", ""}, {"", "とうきょう", "", ""}, {"", "トウキョウ", "", ""}},
      {{"", "", "ﾁｭｳｵｳｸ", "ｷﾞﾝｻﾞ"},
       {"", "", "ちゅうおうく", "ぎんざ"},
       {"", "", "チュウオウク", "ギンザ"}},
  };
  for (const auto& row : forms) {
    const Answer half = Run(row[0].data, row[0].pref, row[0].city, row[0].place);
    ASSERT_FALSE(half.codes.empty()) << row[0].data << row[0].pref << row[0].city << row[0].place;
    for (int i = 1; i < 3; ++i) {
      const Case& c = row[i];
      SCOPED_TRACE(std::string(c.data) + c.pref + c.city + c.place);
      const Answer a = Run(c.data, c.pref, c.city, c.place);
      EXPECT_EQ(a.codes, half.codes);
      EXPECT_EQ(a.cities, half.cities);
      EXPECT_EQ(a.place, half.place);
      EXPECT_EQ(a.city, half.city);
    }
  }
  // A reading that is also part of a name: the names' rows as before, then the reading's rows
  // that they do not already hold.
  for (const bool whole : {false, true}) {
    const Answer a = whole ? Run("あおば") : Run("", "", "", "あおば");
    EXPECT_EQ(a.codes, (Codes{"310-0002", "310-0001"})) << whole;
    EXPECT_EQ(a.place, "あおば");
  }
  // A reading that finds nothing leaves the parts as typed.
  const Answer none = Run("", "", "", "ぎんが");
  EXPECT_EQ(none.codes, Codes{});
  EXPECT_EQ(none.place, "ぎんが");
}

TEST_F(AddressUnderstanding, BadTextNeitherCrashesNorHangs) {
  std::string huge;
  for (int i = 0; i < 5000; ++i) huge += "東京都中央区銀座一";
  const std::string texts[] = {
      huge,   "東京都", "中央区中央区銀座", "東京都\x82", "1234567890123", "か゛゛ﾞﾟ", "゛", "ﾞﾟｶﾞ",
      "大字", "字"};
  for (const std::string& text : texts) {
    grid->SetSakuinData(Utf8ToCp932(text));
    grid->Sub_SakuinSyori();
    EXPECT_GE(grid->RowCount(), 2);
  }
  // Engine bytes that no UTF-8 gives: lone lead bytes.
  for (const char* text : {"\x82", "\x81", "\x93\x8c\x8b\x9e\x93\x73\x82"}) {
    grid->SetSakuinData(text);
    grid->Sub_SakuinSyori();
    EXPECT_GE(grid->RowCount(), 2);
  }
  EXPECT_TRUE(sink.messages.empty());
}

}  // namespace
}  // namespace pomaret::test
