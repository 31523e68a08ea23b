/*
 * Tests check SplitCsvLine on a published line, on lines outside that format, and on a huge line.
 * A randomised test compares it with LiteralSplit, a direct reference scan. In that scan the code
 * runs up to the first comma found character by character. Each of the eight quoted values then
 * starts one byte after its field start and stops before the next quote-comma pair, and CharLength
 * steps over the byte after a lead byte. The values are views, and the random test checks that
 * they point at the same bytes of the line.
 */
#include "builder/csv_split.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/codepage.h"

namespace pomaret {
namespace {

using Fields = std::array<std::string, 8>;

TEST(CsvSplit, TakesTheCodeAndEightQuotedFieldsOfAPublishedLine) {
  // Utf8ToCp932 turns the literal into the encoding the splitter scans.
  const std::string line = Utf8ToCp932(
      R"(01101,"060  ","0600000","ﾎｯｶｲﾄﾞｳ","ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ","ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ","北海道","札幌市中央区","以下に掲載がない場合",0,0,0,0,0,0)");
  const SplitLine s = SplitCsvLine(line);
  EXPECT_EQ(s.code, "01101");
  // Only the quoted fields are checked; the trailing unquoted numbers are not.
  EXPECT_EQ(s.quoted[ken_all_field::kOldCode], "060  ");
  EXPECT_EQ(s.quoted[ken_all_field::kPostalCode], "0600000");
  EXPECT_EQ(s.quoted[ken_all_field::kPrefName], Utf8ToCp932("北海道"));
  EXPECT_EQ(s.quoted[ken_all_field::kName], Utf8ToCp932("以下に掲載がない場合"));
}

TEST(CsvSplit, LinesOutsideThePublishedFormatGiveTheRulesValues) {
  // The explicit length keeps the NUL, which a plain literal would end at.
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
    // Values are copied into strings so each case compares as one Fields array; values a case
    // omits are empty.
    for (std::size_t i = 0; i < got.size(); ++i) got[i] = s.quoted[i];
    EXPECT_EQ(s.code, c.code) << c.what;
    EXPECT_EQ(got, c.quoted) << c.what;
  }
}

// The rule as written: scan character by character, a lead byte taking the byte after it.
SplitLine LiteralSplit(std::string_view line) {
  auto find = [](std::string_view s, auto matches) {
    // Stepping by CharLength means a trail byte is never tested; a lead byte as the last byte
    // pushes i past the end, which also ends the loop.
    for (std::size_t i = 0; i < s.size(); i += CharLength(static_cast<unsigned char>(s[i]))) {
      if (matches(s, i)) return i;
    }
    return std::string_view::npos;
  };
  SplitLine out;
  const std::size_t comma =
      find(line, [](std::string_view s, std::size_t i) { return s[i] == ','; });
  // Without a comma the code stays empty and the whole line goes to the field scan.
  if (comma != std::string_view::npos) {
    out.code = line.substr(0, comma);
    line.remove_prefix(comma + 1);
  }
  for (std::string_view& value : out.quoted) {
    const std::size_t close = find(line, [](std::string_view s, std::size_t i) {
      // The quote must begin a character and be followed by a comma inside the line.
      return i + 1 < s.size() && s[i] == '"' && s[i + 1] == ',';
    });
    if (close == std::string_view::npos) {
      // With no closing pair one byte is dropped and the value stays empty. E.g. "\"abcdefghij"
      // loses a byte for each of the eight fields.
      line.remove_prefix(line.empty() ? 0 : 1);
      continue;
    }
    // The value skips the field's first byte, whatever it is, and ends before the quote; a close
    // at 0 leaves it empty.
    if (close >= 1) value = line.substr(1, close - 1);
    // Dropping the quote and comma leaves the scan at the next field's first byte.
    line.remove_prefix(close + 2);
  }
  return out;
}

TEST(CsvSplit, FindsTheSameBoundariesAsACharacterByCharacterScan) {
  // Lines of quotes, commas, lead bytes and single bytes in every mix, so that quotes and commas
  // stand after runs of lead bytes of both parities, and cut fields leave the scan mid-character.
  const char alphabet[] = {'"', ',', '\x81', '\xE0', '\x40', 'a', '\xB1', '\x22'};
  // The fixed seed makes every run test the same 50000 lines.
  std::mt19937 rng(15);
  for (int n = 0; n < 50000; ++n) {
    // Lines are 0 to 23 bytes long.
    std::string line(rng() % 24, ' ');
    for (char& c : line) c = alphabet[rng() % sizeof alphabet];
    const SplitLine fast = SplitCsvLine(line);
    const SplitLine literal = LiteralSplit(line);
    ASSERT_EQ(fast.code, literal.code) << line;
    for (std::size_t i = 0; i < fast.quoted.size(); ++i) {
      ASSERT_EQ(fast.quoted[i], literal.quoted[i]) << line << " field " << i;
      // Equal data pointers show both views start at the same byte of line, not merely at equal
      // text.
      ASSERT_EQ(static_cast<const void*>(fast.quoted[i].data()),
                static_cast<const void*>(literal.quoted[i].data()))
          << line << " field " << i;
    }
  }
}

TEST(CsvSplit, AHugeLineSplitsWithoutTrouble) {
  const std::string big(1 << 20, '\x82');  // half a million double-byte characters
  // 1 << 20 is even, so after 524288 two-byte pairs the closing quote stands at a character start.
  const std::string line = "1,\"" + big + "\",\"x\",";
  const SplitLine s = SplitCsvLine(line);
  EXPECT_EQ(s.code, "1");
  // EXPECT_TRUE on == keeps a failure from printing both megabyte values.
  EXPECT_TRUE(s.quoted[0] == big);
  EXPECT_EQ(s.quoted[1], "x");
}

}  // namespace
}  // namespace pomaret
