// Names as printed on cards and letterheads through the grid over a small set: each finds what the
// data's own spelling finds, and only after the name as typed lists nothing.
#include "lookup/printed_names.h"

#include <gtest/gtest.h>

#include <memory>

#include "lookup/lookup_texts.h"
#include "lookup/small_set_grid.h"
#include "lookup/yubin_grid.h"

namespace pomaret::test {
namespace {

std::vector<TownArea> Towns() {
  return {
      {"01101", "0600001", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ", "ｷﾀ1ｼﾞｮｳﾆｼ", "北海道", "札幌市中央区",
       "北一条西"},
      {"01101", "0600011", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ", "ｷﾀ11ｼﾞｮｳﾆｼ", "北海道", "札幌市中央区",
       "北十一条西"},
      {"01204", "0788121", "ﾎｯｶｲﾄﾞｳ", "ｱｻﾋｶﾜｼ", "ﾋｶﾞｼ21ｾﾝ", "北海道", "旭川市", "東二十一線"},
      {"02101", "1000013", "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", "ｶｽﾐｶﾞｾｷ", "東京都", "千代田区", "霞が関"},
      {"02104", "1600022", "ﾄｳｷｮｳﾄ", "ｼﾝｼﾞｭｸｸ", "ｼﾝｼﾞｭｸ", "東京都", "新宿区", "新宿"},
      {"03201", "3501103", "ｻｲﾀﾏｹﾝ", "ｶﾜｺﾞｴｼ", "ｶｽﾐｶﾞｾｷﾋｶﾞｼ", "埼玉県", "川越市", "霞ケ関東"},
      {"03201", "3501104", "ｻｲﾀﾏｹﾝ", "ｶﾜｺﾞｴｼ", "ｶｽﾐｶﾞｾｷｷﾀ", "埼玉県", "川越市", "霞ヶ関北"},
  };
}

// Office readings are published with large kana, town readings with small ones.
std::vector<Office> Offices() {
  return {
      {"02104", "ｼﾝｼﾞﾕｸｸﾔｸｼﾖ", "新宿区役所", "歌舞伎町", "１－４－１", "1608484"},
      {"02101", "ﾄﾖﾀｼﾞﾄﾞｳｼﾔ", "トヨタ自動車　株式会社", "霞が関", "９", "1008950"},
      {"02104", "ﾀﾞｲﾏﾙﾏﾂｻﾞｶﾔ", "株式会社　大丸松坂屋百貨店", "新宿", "１", "1608001"},
  };
}

class PrintedNames : public SmallSetGridTest<PrintedNames> {
 public:
  static bool BuildSet(const std::string& dir) { return BuildIndexSet(dir, Towns(), Offices()); }

 protected:
  std::vector<std::string> Find(const std::string& data, const std::string& city = {},
                                const std::string& place = {}) {
    grid->SetSakuinData(Utf8ToCp932(data));
    grid->SetSakuinBango("");
    grid->SetSakuinTodoufuken("");
    grid->SetSakuinSichoson(Utf8ToCp932(city));
    grid->SetSakuinKobetu(Utf8ToCp932(place));
    grid->Sub_SakuinSyori();
    std::vector<std::string> codes;
    for (int r = 1; r <= grid->ResultCount(); ++r) codes.push_back(grid->Cells(0, r));
    return codes;
  }
};

using Codes = std::vector<std::string>;

TEST_F(PrintedNames, FindWhatTheDataSpellingFindsAndNeverBeforeTheTypedName) {
  struct Case {
    const char* data;
    const char* city;
    const char* place;
    Codes codes;
  };
  const Case cases[] = {
      // Arabic numerals before 条 or 線, also where the split would cut at them.
      {"北海道札幌市中央区北1条西2丁目", "", "", {"060-0001"}},
      {"北海道札幌市中央区北１１条西", "", "", {"060-0011"}},
      {"旭川市東21線", "", "", {"078-8121"}},
      {"", "札幌市中央区", "北1条西", {"060-0001"}},
      // ヶ, ケ and が alike, inside a municipality and without one.
      {"東京都千代田区霞ヶ関1-1", "", "", {"100-0013"}},
      {"", "", "霞ケ関北", {"350-1104"}},
      // A name that lists something as typed is not widened to its other spellings.
      {"埼玉県川越市霞ケ関", "", "", {"350-1103"}},
      {"埼玉県川越市霞ヶ関北", "", "", {"350-1104"}},
      {"", "川越市", "霞ヶ関", {"350-1104"}},
      {"", "", "霞ヶ関", {"350-1104"}},
      // Small and large kana alike in readings; a town reading as typed keeps to the town.
      {"ｼﾝｼﾞｭｸｸﾔｸｼｮ", "", "", {"160-8484"}},
      {"しんじゅくくやくしょ", "", "", {"160-8484"}},
      {"", "", "ｼﾝｼﾞｭｸ", {"160-0022"}},
      // Office names as printed, with their legal-entity words.
      {"トヨタ自動車株式会社", "", "", {"100-8950"}},
      {"株式会社大丸松坂屋", "", "", {"160-8001"}},
      {"", "", "株式会社大丸松坂屋", {"160-8001"}},
      // What no spelling finds still finds nothing.
      {"株式会社銀河", "", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.data) + "/" + c.city + "/" + c.place);
    EXPECT_EQ(Find(c.data, c.city, c.place), c.codes);
    EXPECT_EQ(grid->ErrMessege(), c.codes.empty() ? lookup_text::kNoMatch : std::string());
  }
  EXPECT_TRUE(sink.messages.empty());
}

TEST(NumeralsAsKanji, WritesOnlyTheNumeralsBeforeJouAndSenInKanji) {
  struct Case {
    const char* typed;
    const char* read;
  } cases[] = {
      {"北1条西2丁目", "北一条西2丁目"},
      {"北10条", "北十条"},
      {"南21条", "南二十一条"},
      {"東１００線", "東百線"},
      {"3410線", "三千四百十線"},
      {"0条", "〇条"},
      {"北1-2条", "北1-二条"},
      {"12345条", "12345条"},
      {"1丁目2番", "1丁目2番"},
      {"条1", "条1"},
      {"1", "1"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumeralsAsKanji(Utf8ToCp932(c.typed)), Utf8ToCp932(c.read)) << c.typed;
  }
  EXPECT_EQ(NumeralsAsKanji("1\x82"), "1\x82");  // a lone lead byte at the end is kept
}

TEST(NumeralsAsDigits, WritesTheKanjiNumeralsBeforeJouAndSenInFullWidthDigits) {
  struct Case {
    const char* typed;
    const char* read;
  } cases[] = {
      {"一条通", "１条通"},
      {"北十条西", "北１０条西"},
      {"南二十一条", "南２１条"},
      {"東百線", "東１００線"},
      {"三千四百十線", "３４１０線"},
      {"二〇五条", "２０５条"},
      {"〇条", "０条"},
      {"一丁目二番", "一丁目二番"},
      {"十一", "十一"},
      {"条一", "条一"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumeralsAsDigits(Utf8ToCp932(c.typed)), Utf8ToCp932(c.read)) << c.typed;
  }
  EXPECT_EQ(NumeralsAsDigits("\x88\xea"), "\x88\xea");  // 一 with nothing after it
  EXPECT_EQ(NumeralsAsDigits("\x88"), "\x88");          // a lone lead byte
}

}  // namespace
}  // namespace pomaret::test
