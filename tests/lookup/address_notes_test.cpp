// Japan Post's notes taken out of town names: the rule on lines of one code, and the grid reading
// the lines before a row's entry for a note that began there.
#include "lookup/address_notes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "lookup/yubin_grid.h"
#include "support/index_fixture.h"
#include "support/recording_sink.h"

namespace pomaret::test {
namespace {

std::vector<std::string> ToCp932(const std::vector<std::string>& utf8) {
  std::vector<std::string> out;
  for (const auto& s : utf8) out.push_back(Utf8ToCp932(s));
  return out;
}

TEST(AddressNotesTest, NotesLeaveTheNamesAFormWants) {
  struct Case {
    std::vector<std::string> towns;
    const char* municipality;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{"以下に掲載がない場合"}, "千代田区", {""}},
      {{"丸の内（次のビルを除く）"}, "千代田区", {"丸の内"}},
      {{"北一条西（１～１９丁目）"}, "札幌市中央区", {"北一条西"}},
      {{"大通西（その他）"}, "札幌市中央区", {"大通西"}},
      {{"霞が関"}, "千代田区", {"霞が関"}},
      // A floor is part of the address; a note about floors is not.
      {{"中央アエル（１階）", "中央アエル（２０階）", "中央アエル（地階・階層不明）"},
       "仙台市青葉区",
       {"中央アエル１階", "中央アエル２０階", "中央アエル"}},
      // A note over three lines of one code: every line takes the town of the line that opened it.
      {{"石橋町（三条通河原町西入、三条通新", "京極東入、寺町通三条下る", "寺町通三条上る）"},
       "京都市中京区",
       {"石橋町", "石橋町", "石橋町"}},
      // After the note's last line the next town is itself again.
      {{"石橋町（御池通小川西入、", "小川通御池下る）", "池元町"},
       "京都市中京区",
       {"石橋町", "石橋町", "池元町"}},
      // Brackets of another kind inside the note leave it open.
      {{"藤野（４００「２７６番地を除く」、", "５０２番地）"}, "相模原市緑区", {"藤野", "藤野"}},
      {{"琴平町の次に１～４２６番地がくる場合（川東）", "境町の次に番地がくる場合"},
       "仲多度郡琴平町",
       {"", ""}},
      // 一円 after the municipality's own name is the whole municipality; alone it is a town.
      {{"鳴沢村一円"}, "南都留郡鳴沢村", {""}},
      {{"一円"}, "犬上郡多賀町", {"一円"}},
      {{"宮田村一円"}, "南都留郡鳴沢村", {"宮田村一円"}},
      // The end of a note whose opening the data lost when the name was cut at its capacity.
      {{"桜丘町渋谷サクラステージ", "階層不明）"},
       "渋谷区",
       {"桜丘町渋谷サクラステージ", "桜丘町渋谷サクラステージ"}},
      {{"階層不明）"}, "渋谷区", {""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TownNamesWithoutNotes(ToCp932(c.towns), Utf8ToCp932(c.municipality)),
              ToCp932(c.expected))
        << c.towns.front();
  }
}

TEST(AddressNotesTest, ALinesNoteIsWhatItsNameLeavesOut) {
  const struct {
    const char* town;
    const char* withoutNotes;
    const char* note;
  } cases[] = {
      {"大通西（１～１９丁目）", "大通西", "１～１９丁目"},
      {"石橋町（三条通河原町西入、", "石橋町", "三条通河原町西入、"},
      {"京極東入、寺町通三条下る", "石橋町", "京極東入、寺町通三条下る"},
      {"寺町通三条上る）", "石橋町", "寺町通三条上る"},
      {"丸の内ＪＰタワー（１階）", "丸の内ＪＰタワー１階", "１階"},
      {"以下に掲載がない場合", "", "以下に掲載がない場合"},
      {"銀座", "銀座", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp932ToUtf8(TownNote(Utf8ToCp932(c.town), Utf8ToCp932(c.withoutNotes))), c.note)
        << c.town;
  }
}

TEST(AddressNotesTest, BracketsAreFoundOnCharacterBoundariesOnly) {
  // The kanji 0x89 0x81 followed by 'i' or 'j' holds the bytes of （ or ） across two characters.
  for (const std::string town : {"\x89\x81i\x89\x81j", "\x89\x81j"}) {
    EXPECT_EQ(TownNamesWithoutNotes({town}, "x"), std::vector<std::string>{town});
  }
  // A name cut inside its note, or after a lead byte outside any note.
  const std::string cutNote = Utf8ToCp932("石橋町（御池通") + "\x8F";
  EXPECT_EQ(TownNamesWithoutNotes({cutNote}, "x"), std::vector<std::string>{Utf8ToCp932("石橋町")});
  const std::string cutName = Utf8ToCp932("本町") + "\x8F";
  EXPECT_EQ(TownNamesWithoutNotes({cutName}, "x"), std::vector<std::string>{cutName});
}

// The grid's rows in a code search come in index order, which need not be the data's order: the
// walk back over the data's lines must find the note's first line wherever its rows are shown.
TEST(AddressNotesTest, GridRowsTakeTheTownOfTheLineThatOpenedTheirNote) {
  TempDir dir;
  const std::string k = "01104", kana = "ｷｮｳﾄﾌ", city = "ｷｮｳﾄｼﾅｶｷﾞｮｳｸ";
  ASSERT_TRUE(BuildIndexSet(
      dir.path(),
      {{k, "6040000", kana, city, "ｲｶ", "京都府", "京都市中京区", "以下に掲載がない場合"},
       {k, "6048036", kana, city, "ｲｼﾊﾞｼ", "京都府", "京都市中京区", "石橋町（三条通河原町西入、"},
       {k, "6048036", kana, city, "ｲｼﾊﾞｼ", "京都府", "京都市中京区", "京極東入、寺町通三条下る"},
       {k, "6048036", kana, city, "ｲｼﾊﾞｼ", "京都府", "京都市中京区", "寺町通三条上る）"},
       {k, "6048036", kana, city, "ｲｹﾓﾄ", "京都府", "京都市中京区", "池元町"},
       {k, "6048037", kana, city, "ﾃﾗﾏﾁ", "京都府", "京都市中京区", "寺町（その他）"}},
      {{k, "ｼﾞﾑｼｮ", "株式会社事務所", "寺町（その他）", "１", "6048799"}}));
  MemoryRegistryFactory registry;
  PointSettingsAt(registry, dir.path());
  RecordingSink sink;
  FixedWidthMeasure measure;
  TYubinGrid grid(registry, sink, measure);

  auto placesOf = [&grid](const std::string& code, const std::string& place) {
    grid.SetSakuinData({});
    grid.SetSakuinBango(code);
    grid.SetSakuinTodoufuken({});
    grid.SetSakuinSichoson({});
    grid.SetSakuinKobetu(Utf8ToCp932(place));
    grid.Sub_SakuinSyori();
    std::map<std::string, std::string> shownToClean;
    for (int r = 1; r <= grid.ResultCount(); ++r) {
      shownToClean[Cp932ToUtf8(grid.Cells(3, r))] = Cp932ToUtf8(grid.PlaceWithoutNotes(r));
    }
    return shownToClean;
  };
  EXPECT_EQ(placesOf("604", ""),
            (std::map<std::string, std::string>{{"以下に掲載がない場合", ""},
                                                {"石橋町（三条通河原町西入、", "石橋町"},
                                                {"京極東入、寺町通三条下る", "石橋町"},
                                                {"寺町通三条上る）", "石橋町"},
                                                {"池元町", "池元町"},
                                                {"寺町（その他）", "寺町"},
                                                {"寺町（その他）１", "寺町（その他）１"}}))
      << "an office's address is its own";
  // A name search that finds only a continuation line still gives the town.
  EXPECT_EQ(placesOf("", "京極東入"),
            (std::map<std::string, std::string>{{"京極東入、寺町通三条下る", "石橋町"}}));
  EXPECT_TRUE(sink.messages.empty());

  // Rows without a place of their own: the prefecture list.
  placesOf("", "");
  EXPECT_EQ(grid.PlaceWithoutNotes(1), "");
}

}  // namespace
}  // namespace pomaret::test
