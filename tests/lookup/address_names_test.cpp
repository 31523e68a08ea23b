// The split that knows the real names, the block-number starts, the name letters that count as
// one, and readings typed in any kana.
#include "lookup/address_names.h"

#include <gtest/gtest.h>

#include "lookup/kana_reading.h"
#include "platform/codepage.h"

namespace pomaret::test {
namespace {

std::string Cp(const std::string& utf8) { return Utf8ToCp932(utf8); }

// A few prefectures and municipalities chosen for the names that trip a suffix split.
AddressNames SmallNames() {
  AddressNames names;
  const std::pair<std::uint32_t, const char*> prefs[] = {
      {1, "北海道"},  {13, "東京都"}, {14, "神奈川県"}, {20, "長野県"},
      {24, "三重県"}, {26, "京都府"}, {27, "大阪府"},   {30, "和歌山県"},
      {34, "広島県"}, {41, "佐賀県"}, {47, "沖縄県"}};
  for (const auto& [n, name] : prefs) names.AddPrefecture(n, Cp(name));
  const std::pair<std::uint32_t, const char*> cities[] = {
      {1, "札幌市中央区"},    {1, "札幌市北区"}, {1, "余市郡仁木町"}, {1, "余市郡余市町"},
      {13, "千代田区"},       {13, "中央区"},    {13, "府中市"},      {13, "町田市"},
      {13, "東村山市"},       {40, "小郡市"},    {14, "茅ヶ崎市"},    {14, "横浜市中区"},
      {20, "大町市"},         {24, "四日市市"},  {26, "木津川市"},    {27, "大阪市西区"},
      {30, "東牟婁郡串本町"}, {34, "尾道市"},    {34, "府中市"},      {34, "安芸郡府中町"},
      {41, "杵島郡大町町"},   {47, "国頭郡東村"}};
  std::uint32_t number = 0;
  for (const auto& [pref, name] : cities) names.AddMunicipality(pref, ++number, Cp(name));
  names.Seal();
  return names;
}

TEST(AddressNamesSplit, FindsTheRealNamesAndCutsThePlaceAtTheBlockNumbers) {
  const AddressNames names = SmallNames();
  struct Case {
    const char* text;
    const char* pref;
    const char* city;
    const char* place;
  };
  const Case cases[] = {
      // A county's town, with and without its prefecture.
      {"北海道余市郡仁木町大江1-2", "北海道", "余市郡仁木町", "大江"},
      {"余市郡余市町黒川町", "", "余市郡余市町", "黒川町"},
      // A designated city with its ward, and without it.
      {"北海道札幌市中央区北一条西", "北海道", "札幌市中央区", "北一条西"},
      {"北海道札幌市北一条西", "北海道", "札幌市", "北一条西"},
      // A town written without its county gets the county back.
      {"和歌山県串本町串本", "和歌山県", "東牟婁郡串本町", "串本"},
      {"広島県府中町本町", "広島県", "安芸郡府中町", "本町"},
      {"大町町福母", "", "杵島郡大町町", "福母"},
      // Names whose suffix characters stand inside them, or whose prefecture holds "道".
      {"三重県四日市市諏訪町", "三重県", "四日市市", "諏訪町"},
      {"四日市市諏訪町", "", "四日市市", "諏訪町"},
      {"東京都町田市原町田六丁目", "東京都", "町田市", "原町田"},
      {"広島県尾道市土堂一丁目", "広島県", "尾道市", "土堂"},
      {"長野県大町市大町", "長野県", "大町市", "大町"},
      {"府中市宮町", "", "府中市", "宮町"},
      // The longest name wins, and only names of the prefecture count.
      {"東村山市本町", "", "東村山市", "本町"},
      {"東京都東村山市本町", "東京都", "東村山市", "本町"},
      {"沖縄県東村平良", "沖縄県", "国頭郡東村", "平良"},
      // ヶ and ケ are one letter; the parts keep the data's spelling.
      {"神奈川県茅ケ崎市茅ヶ崎", "神奈川県", "茅ヶ崎市", "茅ヶ崎"},
      // Where the block numbers begin.
      {"大阪府大阪市西区南堀江一丁目2番3号", "大阪府", "大阪市西区", "南堀江"},
      {"大阪市西区南堀江二十三番地", "", "大阪市西区", "南堀江"},
      {"大阪市西区南堀江十一号", "", "大阪市西区", "南堀江"},
      {"千代田区丸の内１－１", "", "千代田区", "丸の内"},
      {"千代田区丸の内 1", "", "千代田区", "丸の内"},
      {"千代田区大字丸の内", "", "千代田区", "丸の内"},
      {"千代田区字丸の内", "", "千代田区", "丸の内"},
      // A numeral not followed by a block word is part of the name.
      {"大阪市西区九条南", "", "大阪市西区", "九条南"},
      // Only a prefecture; nothing known at all; a municipality named twice.
      {"東京都", "東京都", "", ""},
      {"ｼﾝｼﾞｭｸ", "", "", "ｼﾝｼﾞｭｸ"},
      {"12345", "", "", ""},
      {"札幌市札幌市中央区", "", "札幌市", "札幌市中央区"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const KnownAddress a = names.Split(Cp(c.text));
    EXPECT_EQ(Cp932ToUtf8(a.todoufuken), c.pref);
    EXPECT_EQ(Cp932ToUtf8(a.sichoson), c.city);
    EXPECT_EQ(Cp932ToUtf8(a.kobetu), c.place);
  }
}

TEST(AddressNamesSplit, OffersLongerPlacesThatMayHoldNumeralsLongestFirst) {
  const AddressNames names = SmallNames();
  auto places = [&](const char* text) {
    std::vector<std::string> out;
    for (const std::string& p : names.Split(Cp(text)).places) out.push_back(Cp932ToUtf8(p));
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(places("中央区八丁堀三丁目5"), (V{"八丁堀三丁目", "八丁堀"}));
  EXPECT_EQ(Cp932ToUtf8(names.Split(Cp("中央区八丁堀三丁目")).kobetu), "");
  EXPECT_EQ(places("千代田区一番町"), (V{"一番町"}));
  EXPECT_EQ(places("大阪市西区南堀江一丁目2番3号"), (V{"南堀江一丁目", "南堀江"}));
  EXPECT_EQ(places("千代田区1丁目"), V{});
}

TEST(AddressNamesKnows, TellsRealNamesFromWhatASuffixCutLeaves) {
  const AddressNames names = SmallNames();
  struct Case {
    const char* city;
    const char* pref;
    bool known;
  };
  const Case cases[] = {
      {"", "", true},
      {"四日市市", "三重県", true},
      {"四日市", "三重県", false},
      {"串本町", "和歌山県", true},
      {"札幌市", "北海道", true},
      {"札幌市中央区", "", true},
      {"茅ケ崎市", "神奈川県", true},
      {"東村", "", true},
      {"東村", "東京都", false},
      {"中市", "府", false},
      {"町", "東京都", false},
      // 郡 inside a city's own name makes no short form.
      {"市", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(names.KnowsMunicipality(Cp(c.city), Cp(c.pref)), c.known) << c.city << c.pref;
  }
  EXPECT_TRUE(names.KnowsPrefecture(""));
  EXPECT_TRUE(names.KnowsPrefecture(Cp("東京都")));
  EXPECT_FALSE(names.KnowsPrefecture(Cp("府")));
  EXPECT_FALSE(names.KnowsPrefecture(Cp("広島県尾道")));
}

TEST(AddressNamesSplit, SurvivesTextThatIsNoAddress) {
  const AddressNames names = SmallNames();
  const AddressNames none;
  std::string huge;
  for (int i = 0; i < 20000; ++i) huge += Cp("東京都千代田区一");
  for (const std::string& text :
       {std::string("\x82"), std::string("\x83"), Cp("東京都") + "\x82", std::string(100000, '7'),
        huge, Cp("゛゜ﾞﾟ"), std::string("\x81\x40\x81")}) {
    for (const AddressNames* n : {&names, &none}) {
      const KnownAddress a = n->Split(text);
      EXPECT_LE(a.kobetu.size(), text.size());
      for (const std::string& p : a.places) EXPECT_EQ(text.find(p) != std::string::npos, true);
    }
  }
}

TEST(FoldNameLetters, MakesTheSmallAndLargeKaOneLetter) {
  EXPECT_EQ(FoldNameLetters(Cp("茅ヶ崎関ケ原三ヵ日三カ日")), Cp("茅ケ崎関ケ原三ケ日三ケ日"));
  // A trail byte that looks like the letter's lead is left alone.
  EXPECT_EQ(FoldNameLetters("\x88\x83\x96"), "\x88\x83\x96");
}

TEST(KanaReading, ConvertsAnyKanaToTheHalfWidthFormOfTheData) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"しんじゅく", "ｼﾝｼﾞｭｸ"}, {"シンジュク", "ｼﾝｼﾞｭｸ"}, {"がっこう", "ｶﾞｯｺｳ"},
      {"パーク", "ﾊﾟｰｸ"},       {"ヴィラ", "ｳﾞｨﾗ"},       {"ぁをん", "ｧｦﾝ"},
      {"ヵヶヮヰヱ", "ｶｹﾜｲｴ"},  {"か゛", "ｶﾞ"},           {"ｼﾝ新宿1", "ｼﾝ新宿1"},
      {"ア・イ", "ｱ･ｲ"},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp932ToUtf8(ToHalfWidthKana(Cp(c.in))), c.out) << c.in;
  EXPECT_EQ(ToHalfWidthKana("\x82"), "\x82");
  EXPECT_EQ(ToHalfWidthKana(Cp("し") + "\x83"), Cp("ｼ") + "\x83");
}

TEST(KanaReading, HalfWidthReadingsBecomeFullWidthKatakanaVoicedMarksJoined) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"ﾄｳｷｮｳﾄ", "トウキョウト"},   {"ｷﾞﾝｻﾞ", "ギンザ"},      {"ﾎｯｶｲﾄﾞｳ", "ホッカイドウ"},
      {"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", "パピプペポ"}, {"ｳﾞｧ", "ヴァ"},          {"ｱﾞｯﾞ", "ア゛ッ゛"},
      {"ｰ･ｦﾝ", "ー・ヲン"},         {"新宿ｼﾝ1", "新宿シン1"}, {"ﾞ", "゛"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp932ToUtf8(ToFullWidthKatakana(Cp(c.in))), c.out) << c.in;
  }
}

TEST(KanaReading, TellsAReadingFromANameOrHalfWidthKana) {
  struct Case {
    const char* text;
    bool reading;
  };
  const Case cases[] = {
      {"しんじゅく", true}, {"シンジュク1-2", true}, {"しんじゅく１－２", true}, {"ガーデン", true},
      {"新宿", false},      {"しん宿", false},       {"ｼﾝｼﾞｭｸ", false},          {"", false},
      {"ー゛", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsFullWidthReading(Cp(c.text)), c.reading) << c.text;
  EXPECT_FALSE(IsFullWidthReading(Cp("し") + "\x82"));
}

}  // namespace
}  // namespace pomaret::test
