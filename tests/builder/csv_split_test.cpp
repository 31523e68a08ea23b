#include "builder/csv_split.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace pomaret {
namespace {

using Fields = std::array<std::string, 8>;

TEST(CsvSplit, TakesTheCodeAndEightQuotedFieldsOfAPublishedLine) {
  const std::string line = Utf8ToCp932(
      R"(01101,"060  ","0600000","ﾎｯｶｲﾄﾞｳ","ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ","ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ","北海道","札幌市中央区","以下に掲載がない場合",0,0,0,0,0,0)");
  const SplitLine s = SplitCsvLine(line);
  EXPECT_EQ(s.code, "01101");
  EXPECT_EQ(s.quoted[ken_all_field::kOldCode], "060  ");
  EXPECT_EQ(s.quoted[ken_all_field::kPostalCode], "0600000");
  EXPECT_EQ(s.quoted[ken_all_field::kPrefName], Utf8ToCp932("北海道"));
  EXPECT_EQ(s.quoted[ken_all_field::kName], Utf8ToCp932("以下に掲載がない場合"));
}

TEST(CsvSplit, LinesOutsideThePublishedFormatGiveTheRulesValues) {
  const std::string nul("a\0b", 3);
  struct Case {
    const char* what;
    std::string line;
    std::string code;
    Fields quoted;
  } cases[] = {
      {"empty line", "", "", {}},
      {"only a comma", ",", "", {}},
      {"no comma at all: no code, and each missing pair costs the first byte",
       "\"abcdefghij",
       "",
       {}},
      {"doubled quotes stay as they are", R"(1,"a""b","c",)", "1", {"a\"\"b", "c"}},
      {"an unquoted field loses its first byte", "1,ab\",def,", "1", {"b"}},
      {"first byte dropped whatever it is", "1,xy\",", "1", {"y"}},
      {"closing pair at the start gives an empty value", "1,\",\"v\",", "1", {"", "v"}},
      {"NUL bytes are content", "1,\"" + nul + "\",", "1", {nul}},
      // 0x81 0x22 is one character, so its quote does not close the field.
      {"a lead byte hides the quote after it", "1,\"\x81\",\"\",", "1", {"\x81\",\""}},
  };
  for (const auto& c : cases) {
    const SplitLine s = SplitCsvLine(c.line);
    Fields got;
    for (std::size_t i = 0; i < got.size(); ++i) got[i] = s.quoted[i];
    EXPECT_EQ(s.code, c.code) << c.what;
    EXPECT_EQ(got, c.quoted) << c.what;
  }
}

TEST(CsvSplit, AHugeLineSplitsWithoutTrouble) {
  const std::string big(1 << 20, '\x82');  // half a million double-byte characters
  const std::string line = "1,\"" + big + "\",\"x\",";
  const SplitLine s = SplitCsvLine(line);
  EXPECT_EQ(s.code, "1");
  EXPECT_TRUE(s.quoted[0] == big);
  EXPECT_EQ(s.quoted[1], "x");
}

}  // namespace
}  // namespace pomaret
