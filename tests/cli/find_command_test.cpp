// pomaret-cli find run in process over a tiny index set: arguments, exit codes and both output
// forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/cli.h"
#include "index/file_names.h"
#include "support/index_fixture.h"

namespace pomaret::test {
namespace {

// Result of one find run: exit code, stdout and stderr.
struct Outcome {
  int code;
  std::string out, err;
};

// Prepends the command name; args is taken by value, so the caller's vector stays unchanged.
Outcome Find(std::vector<std::string> args) {
  args.insert(args.begin(), "find");
  std::ostringstream out, err;
  const int code = RunPomaretCli(args, out, err);
  return {code, out.str(), err.str()};
}

class FindCommandTest : public ::testing::Test {
 protected:
  // The set is built once and shared by every test in the suite; the static pointer lets the
  // static suite hooks create it and later delete it.
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    // Two town rows in different prefectures, plus one office row in municipality 02102 whose name
    // holds double quotes, so the output checks cover escaping.
    ASSERT_TRUE(BuildIndexSet(
        dir_->path(),
        {{"01101", "0600042", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ", "ｵｵﾄﾞｵﾘﾆｼ", "北海道", "札幌市中央区",
          "大通西"},
         {"02102", "1040061", "ﾄｳｷｮｳﾄ", "ﾁｭｳｵｳｸ", "ｷﾞﾝｻﾞ", "東京都", "中央区", "銀座"}},
        {{"02102", "ｷﾞﾝｻﾞｼｮｳｼﾞ", "銀座\"商事\"", "銀座", "１－２", "1048001"}}));
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static std::string Dir() { return dir_->path(); }
  static TempDir* dir_;
};

TempDir* FindCommandTest::dir_ = nullptr;

TEST_F(FindCommandTest, UsageErrorsExitTwoAndPrintNothing) {
  // Every case mixes flags that must go alone, repeats a flag, leaves out a value, gives a
  // character or byte outside what is searchable, or gives a code with no digits or empty data;
  // each must exit 2 with nothing on stdout.
  const std::vector<std::vector<std::string>> cases = {
      {"--data", "x", "--pref", "y"},
      {"--code", "1", "--city", "y"},
      {"--data", "a", "--code", "1"},
      {"--bogus"},
      {"--place"},
      {"--city", "a", "--city", "b"},
      {"--pref", "😀"},
      {"--data", "\xff"},
      // Searched, these would list the prefectures as if no query had been given.
      {"--code", "abc"},
      {"--data", ""},
  };
  for (auto args : cases) {
    // --dir goes first, so a refusal comes from the query and not from a missing set; args[2] is
    // then the first query argument, named when a case fails.
    args.insert(args.begin(), {"--dir", Dir()});
    const Outcome o = Find(args);
    EXPECT_EQ(o.code, 2) << args[2];
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("usage:"), std::string::npos);
  }
}

TEST_F(FindCommandTest, ASetThatCannotBeOpenedExitsOne) {
  TempDir empty;
  const Outcome o = Find({"--dir", empty.path(), "--code", "1"});
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.out, "");
  // In an empty folder, the prefecture file is the first one that cannot be opened.
  EXPECT_NE(o.err.find("都道府県ファイルが開けない\n"), std::string::npos);
}

TEST_F(FindCommandTest, ADamagedSetIsNotSearchedAndExitsOne) {
  TempDir cut;
  for (const char* name : files::kIndexSet) {
    std::filesystem::copy_file(dir_->File(name), cut.File(name));
  }
  // Cutting one byte off kKobetu marks the set as damaged, and the error must open stderr (find
  // returns 0).
  std::filesystem::resize_file(cut.File(files::kKobetu),
                               std::filesystem::file_size(cut.File(files::kKobetu)) - 1);
  const Outcome o = Find({"--dir", cut.path(), "--code", "1040061"});
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err.find("郵便データファイルが壊れている\n"), 0u) << o.err;
}

TEST_F(FindCommandTest, ASetThatCannotBeOpenedIsNamedByItsFolderAndTheCommandThatBuildsIt) {
  TempDir parent;
  const struct {
    std::string dir, shown, word;
  } cases[] = {
      {"/nonexistent", "/nonexistent", "/nonexistent"},
      {parent.File("a b/../c'd"), parent.File("c'd"), "'" + parent.File("c'\\''d") + "'"},
  };
  for (const auto& c : cases) {
    const Outcome o = Find({"--dir", c.dir, "--code", "1"});
    EXPECT_EQ(o.code, 1);
    // Searching back from size()-2 skips the final newline, so substr yields only the last line
    // together with its newline.
    const std::string last = o.err.substr(o.err.rfind('\n', o.err.size() - 2) + 1);
    EXPECT_EQ(last, "索引ファイルのフォルダ: " + c.shown + "（作るには pomaret-cli build --dir " +
                        c.word + "）\n");
  }
}

// A --dir that is a regular file exits 1 with no build hint; under --json the same error goes to
// stdout as JSON and stderr stays empty, and batch says the same thing.
TEST_F(FindCommandTest, ADirThatIsAFileIsSaidToBeNoFolderInsteadOfOfferedABuild) {
  TempDir scratch;
  const std::string file = scratch.File("ken_all.csv");
  WriteFile(file, "");
  const struct {
    std::vector<std::string> args;
    std::string out, err;
  } cases[] = {
      {{"find", "--dir", file, "--code", "1"},
       "",
       "pomaret-cli find: --dir " + file + " is not a folder\n"},
      {{"find", "--dir", file, "--json", "--code", "1"},
       "{\"version\":1,\"error\":\"pomaret-cli find: --dir " + file + " is not a folder\"}\n",
       ""},
      {{"batch", "--dir", file, file},
       "",
       "pomaret-cli batch: --dir " + file + " is not a folder\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunPomaretCli(c.args, out, err), 1) << c.args[0];
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
  }
}

TEST_F(FindCommandTest, PrintsRowsAsTabSeparatedLinesAndTheMessageOnStderr) {
  // The spaces around " 104 " are trimmed; the prefix 104 matches both the town row and the office
  // row; the columns are code, prefecture, municipality, town and office.
  Outcome o = Find({"--dir", Dir(), "--code", " 104 "});
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out,
            "104-0061\t東京都\t中央区\t銀座\t\n"
            "104-8001\t東京都\t中央区\t銀座１－２\t銀座\"商事\"\n");
  EXPECT_EQ(o.err, "");

  // With no query, each prefecture is listed on a line whose other fields are empty.
  o = Find({"--dir", Dir()});
  EXPECT_EQ(o.out, "\t北海道\t\t\t\n\t東京都\t\t\t\n");

  // A search that finds nothing still exits 0, prints nothing on stdout, and gives its message on
  // stderr.
  o = Find({"--dir", Dir(), "--pref", "沖縄"});
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "該当なし\n");
}

TEST_F(FindCommandTest, AnAddressInAnUnknownMunicipalitySaysSoAboveItsListing) {
  // A place that exists in the prefecture is still found there; without one the prefecture's
  // listing comes with the reason.
  const struct {
    std::string data, out, err;
  } cases[] = {{"東京都存在区", "\t東京都\t中央区\t\t\n", "該当する市区町村なし\n"},
               {"東京都存在区銀座", "104-0061\t東京都\t中央区\t銀座\t\n", ""},
               {"東京都", "\t東京都\t中央区\t\t\n", ""}};
  for (const auto& c : cases) {
    const Outcome o = Find({"--dir", Dir(), "--data", c.data});
    EXPECT_EQ(o.code, 0);
    // Only the first line of output is compared, since the listing under the reason can run
    // longer.
    EXPECT_EQ(o.out.substr(0, o.out.find('\n') + 1), c.out) << c.data;
    EXPECT_EQ(o.err, c.err) << c.data;
  }
}

TEST_F(FindCommandTest, GridJsonHoldsMessageRowsAndTheQueryAfterTheRefresh) {
  // A dropped text: control bytes trimmed at the ends, spaces of both widths removed.
  Outcome o = Find({"--dir", Dir(), "--grid-json", "--data", "\t 東京都　中央区 銀座1-2\r\n"});
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(
      o.out,
      "{\"message\": \"\", \"rows\": [[\"104-0061\", \"東京都\", \"中央区\", \"銀座\", \"\"], "
      "[\"104-8001\", \"東京都\", \"中央区\", \"銀座１－２\", \"銀座\\\"商事\\\"\"]], "
      "\"query\": {\"SakuinBango\": \"東京都中\", \"SakuinTodoufuken\": \"東京都\", "
      "\"SakuinSichoson\": \"中央区\", \"SakuinKobetu\": \"銀座\"}}\n");

  // A code with no match gives the message, empty rows, and a query with only SakuinBango filled
  // in.
  o = Find({"--grid-json", "--dir", Dir(), "--code", "999"});
  EXPECT_EQ(o.out,
            "{\"message\": \"該当郵便番号なし\", \"rows\": [], \"query\": {\"SakuinBango\": "
            "\"999\", \"SakuinTodoufuken\": \"\", \"SakuinSichoson\": \"\", \"SakuinKobetu\": "
            "\"\"}}\n");
}

TEST_F(FindCommandTest, JsonNamesEveryFieldOfTheQueryAndOfEachRow) {
  // With two rows found, ambiguous is true; the readings come out as full-width katakana from the
  // half-width input, and an office address adds a full-width space and the office name after the
  // town.
  const Outcome o = Find({"--dir", Dir(), "--json", "--code", "104"});
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out,
            "{\"version\":1,\"query\":{\"text\":\"104\",\"prefecture\":\"\",\"municipality\":"
            "\"\",\"place\":\"\",\"rest\":\"\",\"match\":\"code\",\"good_rows\":2,"
            "\"ambiguous\":true,\"truncated\":false,\"message\":\"\"},\"rows\":["
            "{\"postal_code\":\"104-0061\",\"prefecture\":\"東京都\",\"municipality\":\"中央区\","
            "\"town\":\"銀座\",\"town_without_note\":\"銀座\",\"note\":\"\",\"office\":\"\","
            "\"prefecture_reading\":\"トウキョウト\",\"municipality_reading\":\"チュウオウク\","
            "\"town_reading\":\"ギンザ\",\"address\":\"東京都中央区銀座\","
            "\"municipality_code\":\"02102\",\"prefecture_code\":\"02\"},"
            "{\"postal_code\":\"104-8001\",\"prefecture\":\"東京都\",\"municipality\":\"中央区\","
            "\"town\":\"銀座１－２\",\"town_without_note\":\"銀座１－２\",\"note\":\"\","
            "\"office\":\"銀座\\\"商事\\\"\",\"prefecture_reading\":\"トウキョウト\","
            "\"municipality_reading\":\"チュウオウク\",\"town_reading\":\"ギンザショウジ\","
            "\"address\":\"東京都中央区銀座１－２　銀座\\\"商事\\\"\","
            "\"municipality_code\":\"02102\",\"prefecture_code\":\"02\"}]}\n");
}

// A character code page 932 lacks costs the query only itself: a dash between digits is a hyphen,
// a compatibility form is folded, anything else is left out and the message says which.
TEST_F(FindCommandTest, CharactersTheCodePageLacksAreFoldedOrLeftOutAndTold) {
  // First case: the dash between digits is read as a hyphen and nothing is reported. Second case:
  // three characters are dropped and named by code point, and the last two characters alone still
  // find 104-0061.
  const struct {
    std::vector<std::string> args;
    std::string code, message;
  } cases[] = {
      {{"--code", "104\u20130061"}, "104-0061", ""},
      {{"--data", "\u00e9\u2665\U00020BB7\u9280\u5ea7"},
       "104-0061",
       "検索できない文字 U+00E9 U+2665 U+20BB7 を除きました"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--dir", Dir(), "--json"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome o = Find(args);
    EXPECT_EQ(o.code, 0) << c.args[1];
    EXPECT_NE(o.out.find("\"postal_code\":\"" + c.code + "\""), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\"message\":\"" + c.message + "\""), std::string::npos) << o.out;
  }
}

// Under --json, both refusals (2) and run failures (1) go to stdout as a JSON object, and stderr
// stays empty.
TEST_F(FindCommandTest, UnderJsonErrorsAreJsonWithTheSameExitCodes) {
  TempDir empty;
  const struct {
    std::vector<std::string> args;
    int code;
    std::string error;
  } cases[] = {
      {{"--dir", Dir(), "--json", "--data", "𠮷"},
       2,
       "pomaret-cli find: --data holds only characters that code page 932 lacks"},
      {{"--json", "--dir", Dir(), "--code", "abc"},
       2,
       "pomaret-cli find: --code takes the digits of a postal code"},
      {{"--json", "--dir", Dir(), "--data", " \t"},
       2,
       "pomaret-cli find: --data holds no text to search"},
      {{"--json", "--dir", empty.path(), "--code", "1"}, 1, "都道府県ファイルが開けない\n"},
  };
  for (const auto& c : cases) {
    const Outcome o = Find(c.args);
    EXPECT_EQ(o.code, c.code) << c.error;
    EXPECT_EQ(o.out.rfind("{\"version\":1,\"error\":\"", 0), 0u) << o.out;
    // For exit 1, the expected text loses its trailing newline before the search, so the match
    // does not depend on how the newline appears inside the JSON string.
    EXPECT_NE(o.out.find(c.error.substr(0, c.error.size() - (c.code == 1 ? 1 : 0))),
              std::string::npos)
        << o.out;
    EXPECT_EQ(o.err, "");
  }
}

}  // namespace
}  // namespace pomaret::test
