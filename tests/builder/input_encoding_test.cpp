// Input lines that are not code page 932 text: told apart from code page 932, and a build that
// meets one stops with the file and the line named, the previous set kept.
#include "builder/input_encoding.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "builder/builder_texts.h"
#include "builder_fixture.h"

namespace pomaret::test {
namespace {

TEST(InputEncoding, LinesAreCp932Utf8OrNeither) {
  const std::string kenAllCp932 = KenLine("13101", "1000005", "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", "ﾏﾙﾉｳﾁ", "東京都",
                                          "千代田区", "丸の内（次のビルを除く）");
  const struct {
    std::string line;
    LineEncoding expected;
  } cases[] = {
      {"", LineEncoding::Cp932},
      {"13101,\"100  \",\"1000005\",0,0", LineEncoding::Cp932},
      {kenAllCp932, LineEncoding::Cp932},
      {Utf8ToCp932("ｼﾝｼﾞｭｸｸﾔｸｼｮ"), LineEncoding::Cp932},  // half-width kana alone
      {"13101,\"100  \",\"1000005\",\"東京都\",\"千代田区\"", LineEncoding::Utf8},
      {"\xEF\xBB\xBF"
       "13101,0",
       LineEncoding::Utf8},  // a byte-order mark
      {"\xEF\xBB\xBF", LineEncoding::Utf8},
      // Not UTF-8 and not code page 932: bytes code page 932 has no character for, a lead byte
      // with no trail byte, or a trail byte out of range.
      {"abc\x80", LineEncoding::NotCp932},
      {"abc\xA0", LineEncoding::NotCp932},
      {"abc\xFD", LineEncoding::NotCp932},
      {Utf8ToCp932("東京") + "\x93", LineEncoding::NotCp932},
      {"\x93\x7F", LineEncoding::NotCp932},
      {"\x93\x20", LineEncoding::NotCp932},
      // Not UTF-8 (cut inside a character, an overlong form, a surrogate): read as code page 932,
      // which holds the first two as 譚 and ﾀｯ.
      {"\xE6\x9D", LineEncoding::Cp932},
      {"\xC0\xAF", LineEncoding::Cp932},
      {"\xED\xA0\x80", LineEncoding::NotCp932},
      // Long runs of ASCII before, between and after the other bytes, at every alignment.
      {"13101,\"100  \",\"1000005\"\x80", LineEncoding::NotCp932},
      {std::string(16, 'a') + Utf8ToCp932("東"), LineEncoding::Cp932},
      {std::string(15, 'a') + "\x93", LineEncoding::NotCp932},
      {std::string(9, 'a') + Utf8ToCp932("東") + std::string(17, '0') + "\xFD",
       LineEncoding::NotCp932},
      {std::string(9, 'a') + Utf8ToCp932("東") + std::string(17, '0') + Utf8ToCp932("ｱ"),
       LineEncoding::Cp932},
      {std::string(23, 'a') + "東京" + std::string(8, 'b'), LineEncoding::Utf8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClassifyLine(c.line), c.expected) << Cp932ToUtf8(c.line);
  }
}

TEST(InputEncoding, ABuildStopsAtTheFirstLineThatIsNotCp932AndKeepsThePreviousSet) {
  TempDir dir;
  const std::string good =
      KenLine("01101", "0600000", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼ", "ｱ", "北海道", "札幌市", "本町");
  WriteFile(dir.File("ken_all.csv"), good);
  ASSERT_EQ(Build(dir.path()).outcome, BuildOutcome::Completed);
  const auto previous = SetBytes(dir.path());

  const std::string utf8Line =
      "01101,\"060  \",\"0600001\",\"ﾎｯｶｲﾄﾞｳ\",\"ｻｯﾎﾟﾛｼ\",\"ｲ\",\"北海道\","
      "\"札幌市\",\"北一条西\",0,0,0,0,0,0\r\n";
  const struct {
    std::string kenAll, jigyosyo, message;
  } cases[] = {
      {good + utf8Line, "", "\"ken_all.csv\" 2" + builder_text::kUtf8Input},
      {std::string("\xEF\xBB\xBF") + utf8Line, "", "\"ken_all.csv\" 1" + builder_text::kUtf8Input},
      {good + good + "01101,\"060\x80\"\r\n", "",
       "\"ken_all.csv\" 3" + builder_text::kNotCp932Input},
      {good,
       OfficeLine("01101", "ｱ", "株式会社", "本町", "1", "0608790") + "01101,\"株式会社\"\r\n",
       "\"jigyosyo.csv\" 2" + builder_text::kUtf8Input},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(dir.File("jigyosyo.csv"));
    WriteFile(dir.File("ken_all.csv"), c.kenAll);
    if (!c.jigyosyo.empty()) WriteFile(dir.File("jigyosyo.csv"), c.jigyosyo);
    const BuildResult r = Build(dir.path());
    EXPECT_EQ(r.outcome, BuildOutcome::Failed) << c.message;
    EXPECT_EQ(r.observer.Messages().back(), c.message);
    EXPECT_EQ(r.observer.Statuses().back(), builder_text::kNotUpdated);
    EXPECT_EQ(SetBytes(dir.path()), previous) << c.message;
    EXPECT_TRUE(Leftovers(dir.path()).empty()) << c.message;
  }
}

}  // namespace
}  // namespace pomaret::test
