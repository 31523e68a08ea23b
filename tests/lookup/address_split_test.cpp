// The text rules of the lookup: the address split, the kana test and the space removal.
#include "lookup/address_split.h"

#include <gtest/gtest.h>

#include "lookup/delete_space.h"
#include "platform/codepage.h"

namespace pomaret::test {
namespace {

std::string Cp(const std::string& utf8) { return Utf8ToCp932(utf8); }

TEST(SplitAddress, CutsPrefectureMunicipalityAndPlace) {
  struct Case {
    const char* text;
    const char* pref;
    const char* city;
    const char* place;
  };
  const Case cases[] = {
      {"東京都千代田区千代田1-1", "東京都", "千代田区", "千代田"},
      {"北海道札幌市中央区北一条西", "北海道", "札幌市中央区", "北一条西"},
      {"大阪府大阪市北区梅田", "大阪府", "大阪市北区", "梅田"},
      {"神奈川県横浜市中区山下町", "神奈川県", "横浜市中区", "山下町"},
      {"横浜市中区", "", "横浜市中区", ""},
      {"千代田", "", "", "千代田"},
      {"ｻｯﾎﾟﾛ", "", "", "ｻｯﾎﾟﾛ"},
      {"港区芝5丁目", "", "港区", "芝"},
      {"港区芝５丁目", "", "港区", "芝"},
      {"港区芝 5", "", "港区", "芝"},
      {"1丁目", "", "", ""},
      {"府中市宮町", "府", "中市", "宮町"},
      // "道" is tried before "県", wherever it stands.
      {"千葉県松戸市道場", "千葉県松戸市道", "", "場"},
      // The capital's name anywhere counts as the first five bytes.
      {"港区東京都", "港区東", "", "京都"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    AddressParts parts{"x", "x", "x"};
    SplitAddress(Cp(c.text), parts);
    EXPECT_EQ(Cp932ToUtf8(parts.todoufuken), c.pref);
    EXPECT_EQ(Cp932ToUtf8(parts.sichoson), c.city);
    EXPECT_EQ(Cp932ToUtf8(parts.kobetu), c.place);
  }
}

TEST(SplitAddress, KeepsThePlaceWhenTheCutFallsInsideTheMunicipality) {
  AddressParts parts{"", "", Cp("前")};
  SplitAddress(Cp("大阪府2市"), parts);
  EXPECT_EQ(Cp932ToUtf8(parts.todoufuken), "大阪府");
  EXPECT_EQ(Cp932ToUtf8(parts.sichoson), "2市");
  EXPECT_EQ(Cp932ToUtf8(parts.kobetu), "前");
}

TEST(IsKanaText, AcceptsHalfWidthKatakanaAndDigitsOnly) {
  struct Case {
    const char* text;
    bool kana;
  };
  for (const Case& c : {Case{"ｻｯﾎﾟﾛ", true}, Case{"ｻｯﾎﾟﾛ1", true}, Case{"", true},
                        Case{"123", true}, Case{"ｰ", true}, Case{"札幌", false},
                        Case{"ｻｯﾎﾟﾛA", false}, Case{"｡", false}, Case{"ｻ ﾎ", false}}) {
    EXPECT_EQ(IsKanaText(Cp(c.text)), c.kana) << c.text;
  }
}

TEST(DeleteSpace, RemovesSpacesOfBothWidthsOnly) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {Cp("千代田 区"), Cp("千代田区")},
      {Cp("　東京　都 　"), Cp("東京都")},
      {Cp("ｻｯ ﾎﾟﾛ"), Cp("ｻｯﾎﾟﾛ")},
      // 0x81 0x40 that begins on a trail byte is not a full-width space.
      {"\x88\x81\x40", "\x88\x81\x40"},
      // Half-width spaces go last, so they never join bytes into a full-width space.
      {"\x81 \x40", "\x81\x40"},
      {"   ", ""},
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    Sub_DeleteSpace(s);
    EXPECT_EQ(s, c.out) << Cp932ToUtf8(c.in);
  }
}

TEST(DeleteSpace, HandlesMegabytesOfSpaces) {
  std::string s;
  for (int i = 0; i < 1 << 20; ++i) s += i % 2 ? "\x81\x40" : " a";
  Sub_DeleteSpace(s);
  EXPECT_EQ(s, std::string(1 << 19, 'a'));
}

}  // namespace
}  // namespace pomaret::test
