// The rest of a typed address read in the ways people write it, the data's notes read as
// conditions on it, and how a row fits.
#include "lookup/note_conditions.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace pomaret::test {
namespace {

using M = NumberMark;

std::string Numbers(const AddressRest& r) {
  std::string out;
  for (const RestNumber& n : r.numbers) {
    if (!out.empty()) out += ' ';
    out += std::to_string(n.value);
    const char* marks[] = {"", "c", "b", "g", "w", "j", "s"};
    out += marks[static_cast<int>(n.mark)];
  }
  return out;
}

TEST(AddressRestTest, ReadsBlockNumbersBuildingAndFloorAsWritten) {
  struct Case {
    const char* rest;
    const char* numbers;  // value, then c 丁目, b 番地, g 号, w 地割, j 条, s 線
    const char* building;
    int floor;
    bool basement;
  };
  const Case cases[] = {
      {"1-2-3", "1 2 3", "", 0, false},
      {"１－２－３", "1 2 3", "", 0, false},
      {"1ー2ー3", "1 2 3", "", 0, false},
      {"２丁目３番１号", "2c 3b 1g", "", 0, false},
      {"二十四丁目", "24c", "", 0, false},
      {"一丁目2番3号", "1c 2b 3g", "", 0, false},
      {"5番地", "5b", "", 0, false},
      {"1番地の2", "1b 2", "", 0, false},
      {"1番地2", "1b 2", "", 0, false},
      {"1723-3", "1723 3", "", 0, false},
      {"第22地割12-3", "22w 12 3", "", 0, false},
      {"20地割5", "20w 5", "", 0, false},
      {"3-1-1サンシャイン60 45階", "3 1 1", "サンシャイン60", 45, false},
      {"3-1-1 サンシャイン６０ ４５Ｆ", "3 1 1", "サンシャイン60", 45, false},
      {"6-10-1六本木ヒルズ森タワー20F", "6 10 1", "六本木ヒルズ森タワー", 20, false},
      {"6-10-1六本木ヒルズ森タワーB1", "6 10 1", "六本木ヒルズ森タワー", 1, true},
      {"1-1アエル地下2階", "1 1", "アエル", 2, true},
      {"1-1アエル四十五階", "1 1", "アエル", 45, false},
      // Kanji digits that are part of a name are not numbers.
      {"三本木5", "5", "", 0, false},
      {"", "", "", 0, false},
  };
  for (const Case& c : cases) {
    const AddressRest r = ReadAddressRest(Utf8ToCp932(c.rest));
    SCOPED_TRACE(c.rest);
    EXPECT_EQ(Numbers(r), c.numbers);
    EXPECT_EQ(Cp932ToUtf8(r.building), c.building);
    EXPECT_EQ(r.floor, c.floor);
    EXPECT_EQ(r.basement, c.basement);
  }
}

TEST(AddressRestTest, PicksThe丁目And番地ByMarkOrPlace) {
  struct Case {
    const char* rest;
    long choume, banchi, sub;
  };
  const Case cases[] = {
      {"1-2-3", 1, 1, 2},
      {"2丁目3-1", 2, 3, 1},
      {"2丁目3番1号", 2, 3, 1},
      {"5番地", -1, 5, -1},
      {"5番地の2", -1, 5, 2},
      {"第22地割12-3", -1, 12, 3},
      {"サンシャイン6045階", -1, -1, -1},
  };
  for (const Case& c : cases) {
    const AddressRest r = ReadAddressRest(Utf8ToCp932(c.rest));
    SCOPED_TRACE(c.rest);
    EXPECT_EQ(r.Choume(), c.choume);
    EXPECT_EQ(r.Banchi(), c.banchi);
    EXPECT_EQ(r.BanchiSub(), c.sub);
  }
}

TEST(AddressRestTest, FindsAStreetPartAndFoldsItsSpellings) {
  const AddressRest typed = ReadAddressRest(Utf8ToCp932("566-1"), Utf8ToCp932("烏丸通御池下ル"));
  const AddressRest inRest = ReadAddressRest(Utf8ToCp932("烏丸御池下る566-1"));
  EXPECT_FALSE(typed.streets.empty());
  EXPECT_EQ(typed.streets, inRest.streets);
  EXPECT_EQ(Numbers(inRest), "566 1");
}

TEST(TownNoteTest, ReadsEachPublishedFormOfNote) {
  struct Case {
    const char* town;
    const char* place;
    NoteForm form;
  };
  const Case cases[] = {
      {"北一条西（１～１９丁目）", "北一条西", NoteForm::Choume},
      {"本町（３、４丁目）", "本町", NoteForm::Choume},
      {"福島（１丁目「１１を除く」）", "福島", NoteForm::Choume},
      {"常盤（１～１３１番地）", "常盤", NoteForm::Banchi},
      {"一本松町（１５０～２００番地を除く）", "一本松町", NoteForm::Banchi},
      {"中野（２００番以上）", "中野", NoteForm::Banchi},
      {"宮（１７５－８）", "宮", NoteForm::Banchi},
      {"種市第２２地割～第２３地割", "種市", NoteForm::Chiwari},
      {"飯岡（第９地割～第１１地割）", "飯岡", NoteForm::Chiwari},
      {"東旭川町上兵村（１条～３条）", "東旭川町上兵村", NoteForm::Lines},
      {"東池袋サンシャイン６０（４５階）", "東池袋", NoteForm::Floor},
      {"西新宿新宿アイランドタワー（高層棟）（２１階）", "西新宿", NoteForm::Floor},
      {"中央アエル（地階・階層不明）", "中央", NoteForm::FloorUnknown},
      {"東池袋（次のビルを除く）", "東池袋", NoteForm::OtherBuildings},
      {"大通西（その他）", "大通西", NoteForm::Others},
      {"以下に掲載がない場合", "", NoteForm::NotListed},
      {"虎屋町（烏丸通御池下る、御池通烏丸東入）", "虎屋町", NoteForm::Streets},
      {"抜海村（上勇知、下勇知、夕来、オネトマナイ）", "抜海村", NoteForm::Areas},
      {"野田（１区）", "野田", NoteForm::Areas},
      {"岩沼（南原無番地、仙台空港関係施設）", "岩沼", NoteForm::Remark},
      {"大原（立川山を含む）", "大原", NoteForm::Remark},
      {"霞が関", "霞が関", NoteForm::None},
      {"長潟（丁目）", "長潟", NoteForm::ChoumePart},
      {"長潟（番地）", "長潟", NoteForm::BanchiPart},
      {"豊田（大字）", "豊田", NoteForm::BanchiPart},
      {"上野（大字、番地）", "上野", NoteForm::BanchiPart},
      {"名駅（１－１－８、１－３－４）", "名駅", NoteForm::Choume},
      {"小菅村の次に１～６６３番地がくる場合", "", NoteForm::AfterMunicipality},
      {"琴平町の次に４２７番地以降がくる場合（川西）", "", NoteForm::AfterMunicipality},
      {"境町の次に番地がくる場合", "", NoteForm::AfterMunicipality},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.town);
    EXPECT_EQ(ReadTownNote(Utf8ToCp932(c.town), Utf8ToCp932(c.place)).form, c.form);
  }
}

TEST(NoteFitTest, RowsFitTheRestOfTheAddressByTheirNotes) {
  struct Case {
    const char* town;
    const char* place;
    const char* rest;
    NoteFit fit;
  };
  using F = NoteFit;
  const Case cases[] = {
      // 丁目 ranges and lists, in every way of writing the 丁目.
      {"北一条西（２０～２８丁目）", "北一条西", "25丁目", F::Specific},
      {"北一条西（２０～２８丁目）", "北一条西", "二十五丁目", F::Specific},
      {"北一条西（２０～２８丁目）", "北一条西", "２５－１", F::Specific},
      {"北一条西（２０～２８丁目）", "北一条西二十五丁目", "2番3号", F::Specific},
      {"北一条西（１～１９丁目）", "北一条西", "25丁目", F::Fails},
      // A building after the numbers may have rows of its own, which fit better; a room does not.
      {"海岸（１、２丁目）", "海岸", "1-1東京ポートシティ竹芝", F::Plain},
      {"海岸（１、２丁目）", "海岸", "1丁目1番1号101号室", F::Specific},
      {"北一条西（１～１９丁目）", "北一条西", "", F::Plain},
      {"本町（３、４丁目）", "本町", "4-1-2", F::Specific},
      {"本町（３、４丁目）", "本町", "5-1-2", F::Fails},
      {"福島（１丁目「１１を除く」）", "福島", "1丁目11", F::Fails},
      {"福島（１丁目「１１を除く」）", "福島", "1丁目12", F::Specific},
      {"上野（３丁目５、１３－４、２０番地）", "上野", "3丁目20", F::Specific},
      {"上野（３丁目５、１３－４、２０番地）", "上野", "2丁目20", F::Fails},
      // 番地 and 番 ranges, lists with sub-numbers, exclusions, open ends.
      {"一本松町（６～１５番地）", "一本松町", "5番地", F::Fails},
      {"一本松町（１～５番地）", "一本松町", "5番地", F::Specific},
      {"吉野（１２～２２、１７２３－３番地）", "吉野", "1723-3", F::Specific},
      {"吉野（１２～２２、１７２３－３番地）", "吉野", "1723-4", F::Fails},
      {"吉野（１２～２２、１７２３－３番地）", "吉野", "1723", F::Specific},
      {"中野（２００番以上）", "中野", "4500", F::Specific},
      {"中野（２００番以上）", "中野", "199", F::Fails},
      {"山田（１５０～２００番地を除く）", "山田", "170", F::Fails},
      {"山田（１５０～２００番地を除く）", "山田", "201", F::CatchAll},
      // 地割 in the name or the note.
      {"湯田１９地割～湯田２１地割", "湯田", "20地割5", F::Specific},
      {"湯田１９地割～湯田２１地割", "湯田", "第22地割5", F::Fails},
      {"種市第２２地割～第２３地割（一区、二区）", "種市", "第23地割12", F::Specific},
      {"飯岡（第９地割～第１１地割）", "飯岡", "10地割3", F::Specific},
      // Parts of the town, typed in the rest or swallowed by the place.
      {"抜海村（上勇知、下勇知）", "抜海村", "下勇知", F::Specific},
      {"抜海村（上勇知、下勇知）", "抜海村下勇知", "", F::Specific},
      {"抜海村（上勇知、下勇知）", "抜海村", "字下勇知", F::Specific},
      // A part named alone leaves its block numbers to a row of the part with numbers.
      {"大岩町（北山）", "大岩町", "北山6番地", F::Plain},
      {"大岩町（北山６）", "大岩町", "北山6番地", F::Specific},
      {"高師町（北原１、１－５７、５８、４４番地）", "高師町", "北原44", F::Specific},
      {"高師町（北原１、１－５７、５８、４４番地）", "高師町", "北原45", F::Fails},
      // A quote's list that the data's line break left without its 、.
      {"折茂（今熊「２１３～２３４を除く」大原、沖山）", "折茂", "今熊2番地", F::Specific},
      {"折茂（今熊「２１３～２３４を除く」大原、沖山）", "折茂", "今熊220番地", F::Fails},
      {"折茂（今熊「２１３～２３４を除く」大原、沖山）", "折茂", "大原", F::Specific},
      {"抜海村（上勇知、下勇知）", "抜海村", "夕来12", F::Fails},
      {"抜海村（上勇知、下勇知）", "抜海村", "12", F::Plain},
      {"北原（北原、その他）", "北原", "南山5", F::CatchAll},
      {"西（西５～８線７９～１１０番地）", "西", "西6線80", F::Specific},
      // A place cut short of the row's name, the rest of the name in the rest.
      {"第５町内（３）", "第", "5町内3番地", F::Specific},
      {"第５町内（３）", "第", "5町内4番地", F::Fails},
      {"第５町内", "第", "5町内3番地", F::Specific},
      {"第１５町内", "第", "5町内3番地", F::Plain},
      {"１区", "", "1区1-2-3", F::Specific},
      {"２区", "", "1区1-2-3", F::Plain},
      {"清水ケ野１８地割", "清水ケ野", "18地割5", F::Specific},
      // A town split by how its addresses are written: a rest that does not say decides nothing.
      {"長潟（丁目）", "長潟", "2丁目3-4", F::Specific},
      {"長潟（丁目）", "長潟", "1234番地", F::Fails},
      {"長潟（丁目）", "長潟", "1234", F::Fails},
      {"長潟（丁目）", "長潟", "1-2-3", F::CatchAll},
      {"長潟（番地）", "長潟", "1234番地", F::Specific},
      {"長潟（番地）", "長潟", "二丁目3番", F::Fails},
      {"長潟（番地）", "長潟", "", F::CatchAll},
      {"豊田（大字）", "豊田", "12", F::Specific},
      // A 番 inside a 丁目: in bare numbers the 番 follows the 丁目.
      {"西早稲田（２丁目１番１～２３号、２番）", "西早稲田", "2-3-1", F::Fails},
      {"西早稲田（２丁目１番１～２３号、２番）", "西早稲田", "2丁目3番1号", F::Fails},
      {"西早稲田（２丁目１番１～２３号、２番）", "西早稲田", "2-1-3", F::Specific},
      {"西早稲田（２丁目１番１～２３号、２番）", "西早稲田", "2-2-15", F::Specific},
      {"潮江（１丁目１番、５丁目１番）", "潮江", "5-1-3", F::Specific},
      {"潮江（１丁目１番、５丁目１番）", "潮江", "1-5-1", F::Fails},
      {"福島（１丁目「１１を除く」）", "福島", "1-11-3", F::Fails},
      // A note's 丁目-番-号 in every written form; without the 号 it cannot tell.
      {"名駅（１－１－８、１－３－４）", "名駅", "1-1-8", F::Specific},
      {"名駅（１－１－８、１－３－４）", "名駅", "1丁目1番8号", F::Specific},
      {"名駅（１－１－８、１－３－４）", "名駅", "１丁目１番地８", F::Specific},
      {"名駅（１－１－８、１－３－４）", "名駅", "一丁目三番四号", F::Specific},
      {"名駅（１－１－８、１－３－４）", "名駅", "1-1-9", F::Fails},
      {"名駅（１－１－８、１－３－４）", "名駅", "1丁目1番", F::Plain},
      // The 番地 right after the municipality; a 丁目 or a name there is another row's.
      {"小菅村の次に１～６６３番地がくる場合", "", "70番地", F::Specific},
      {"小菅村の次に１～６６３番地がくる場合", "", "700", F::Fails},
      {"小菅村の次に６６４番地以降がくる場合", "", "700-2", F::Specific},
      {"境町の次に番地がくる場合", "", "12", F::Specific},
      {"境町の次に番地がくる場合", "", "1丁目2", F::Fails},
      {"境町の次に番地がくる場合", "", "", F::Fails},
      // Catch-alls and remarks.
      {"大通西（その他）", "大通西", "1-2", F::CatchAll},
      {"以下に掲載がない場合", "", "1-2", F::CatchAll},
      {"岩沼（南原無番地、仙台空港関係施設）", "岩沼", "1-2", F::Plain},
      {"霞が関", "霞が関", "1-2", F::Plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.town) + " / " + c.rest);
    const TownNote t = ReadTownNote(Utf8ToCp932(c.town), Utf8ToCp932(c.place));
    EXPECT_EQ(FitNote(t, ReadAddressRest(Utf8ToCp932(c.rest))), c.fit);
  }
}

TEST(NoteFitTest, ABuildingTakesItsFloorsRowAndTheTownTheOthers) {
  const char* rows[] = {"東池袋（次のビルを除く）", "東池袋サンシャイン６０（地階・階層不明）",
                        "東池袋サンシャイン６０（４５階）", "東池袋サンシャイン６０（４４階）"};
  struct Case {
    const char* place;
    const char* rest;
    NoteFit fits[4];
  };
  using F = NoteFit;
  const Case cases[] = {
      // The row for an unknown floor stays next to the floor's own row, in case the data lists
      // no such floor.
      {"東池袋", "3-1-1サンシャイン60 45階", {F::CatchAll, F::Plain, F::Specific, F::Fails}},
      // Spaces removed: the known building name decides where the floor begins.
      {"東池袋", "3-1-1サンシャイン6045階", {F::CatchAll, F::Plain, F::Specific, F::Fails}},
      {"東池袋", "サンシャイン６０　４５Ｆ", {F::CatchAll, F::Plain, F::Specific, F::Fails}},
      {"東池袋サンシャイン", "6045階", {F::CatchAll, F::Plain, F::Specific, F::Fails}},
      {"東池袋",
       "3-1-1サンシャイン60 45階4501号室",
       {F::CatchAll, F::Plain, F::Specific, F::Fails}},
      {"東池袋", "3-1-1サンシャイン60", {F::CatchAll, F::Specific, F::Fails, F::Fails}},
      {"東池袋", "3-1-1サンシャイン60B1", {F::CatchAll, F::Specific, F::Fails, F::Fails}},
      {"東池袋", "3-1-1サンシャイン6070階", {F::CatchAll, F::Plain, F::Fails, F::Fails}},
      {"東池袋サンシャイン６０", "45階", {F::CatchAll, F::Plain, F::Specific, F::Fails}},
      {"東池袋", "3-1-1", {F::CatchAll, F::Fails, F::Fails, F::Fails}},
      {"東池袋", "3-1-1池袋ビル5階", {F::CatchAll, F::Fails, F::Fails, F::Fails}},
  };
  for (const Case& c : cases) {
    const AddressRest rest = ReadAddressRest(Utf8ToCp932(c.rest));
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(std::string(c.place) + " / " + c.rest + " / " + rows[i]);
      EXPECT_EQ(FitNote(ReadTownNote(Utf8ToCp932(rows[i]), Utf8ToCp932(c.place)), rest), c.fits[i]);
    }
  }
}

TEST(NoteFitTest, ABuildingIsFoundByTheNamesPeopleGiveIt) {
  struct Case {
    const char* town;
    const char* place;
    const char* rest;
    NoteFit fit;
  };
  using F = NoteFit;
  const Case cases[] = {
      {"名駅大名古屋ビルヂング（１５階）", "名駅", "3-28-12大名古屋ビルディング15階", F::Specific},
      {"丸の内新丸の内ビルディング（１０階）", "丸の内", "1-5-1 新丸ビル 10F", F::Specific},
      {"丸の内丸の内ビルディング（１０階）", "丸の内", "1-5-1 新丸ビル 10F", F::Fails},
      // One name holds the other: the floor still picks the row.
      {"西新宿東京オペラシティ（３０階）", "西新宿", "3-20-2東京オペラシティタワー30F",
       F::Specific},
      {"西新宿東京オペラシティ（地階・階層不明）", "西新宿", "3-20-2東京オペラシティタワー30F",
       F::Plain},
      {"西新宿東京オペラシティタワー（３０階）", "西新宿", "3-20-2東京オペラシティ30F",
       F::Specific},
      // A letter that tells two towers apart is no word left out; nor is a name that short.
      {"みなとみらいクイーンズタワーＡ（地階・階層不明）", "みなとみらい",
       "2-3クイーンズタワーB1階", F::Fails},
      {"丸の内丸の内ビルディング（１０階）", "丸の内", "1-1丸の内10F", F::Fails},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.town) + " / " + c.rest);
    const TownNote t = ReadTownNote(Utf8ToCp932(c.town), Utf8ToCp932(c.place));
    EXPECT_EQ(FitNote(t, ReadAddressRest(Utf8ToCp932(c.rest))), c.fit);
  }
}

TEST(NoteFitTest, AStreetPartChoosesBetweenTownsOfOneName) {
  // 上京区's two 近衛町, as the data describes them.
  const std::string a = Utf8ToCp932(
      "近衛町（油小路通下立売上る、油小路通出水下る、出水通油小路西入、出水通油小路東入）");
  const std::string b = Utf8ToCp932(
      "近衛町（下長者町通室町西入、下長者町通室町東入、出水通烏丸西入、出水通室町東入、"
      "室町通下長者町下る、室町通出水上る、室町通出水上る東入）");
  const std::string place = Utf8ToCp932("近衛町");
  struct Case {
    const char* streets;
    NoteFit a, b;
  };
  const Case cases[] = {
      {"出水通油小路西入ル", NoteFit::Specific, NoteFit::Fails},
      {"室町通出水上ル", NoteFit::Fails, NoteFit::Specific},
      {"室町出水上る", NoteFit::Fails, NoteFit::Specific},
      {"出水通室町東入る", NoteFit::Fails, NoteFit::Specific},
      {"烏丸通御池下る", NoteFit::Fails, NoteFit::Fails},
      {"", NoteFit::Plain, NoteFit::Plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.streets);
    const AddressRest rest = ReadAddressRest(Utf8ToCp932("1"), Utf8ToCp932(c.streets));
    EXPECT_EQ(FitNote(ReadTownNote(a, place), rest), c.a);
    EXPECT_EQ(FitNote(ReadTownNote(b, place), rest), c.b);
  }
}

TEST(NoteFitTest, MalformedTextReadsWithoutHarm) {
  // A lead byte cut at the end, brackets and quotes left open, marks without numbers, numbers
  // too long for any block.
  const std::string texts[] = {std::string("1-2\x82"),
                               Utf8ToCp932("（"),
                               Utf8ToCp932("町（１～"),
                               Utf8ToCp932("町（「１～３を除く"),
                               Utf8ToCp932("町（～番地）"),
                               Utf8ToCp932("町（第）"),
                               Utf8ToCp932("町（を除く）"),
                               Utf8ToCp932("九九九九九九九九九九九九九九九九九九九九丁目"),
                               "99999999999999999999-1",
                               Utf8ToCp932("町（）（）"),
                               ""};
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      const NoteFit fit = FitNote(ReadTownNote(a, b), ReadAddressRest(b, a));
      EXPECT_GE(static_cast<int>(fit), static_cast<int>(NoteFit::Specific));
      EXPECT_LE(static_cast<int>(fit), static_cast<int>(NoteFit::Fails));
    }
  }
}

}  // namespace
}  // namespace pomaret::test
