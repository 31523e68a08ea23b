// pomaret-cli batch run in process over a tiny index set: the rows a file holds come out in order,
// one for one, whatever their state, and a broken file stops the batch without a partial output.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "cli/cli.h"
#include "lookup/address_batch.h"
#include "support/index_fixture.h"

namespace pomaret::test {
namespace {

// Exit code of RunPomaretCli and everything it wrote to its output and error streams.
struct Outcome {
  int code;
  std::string out, err;
};

class BatchCommandTest : public ::testing::Test {
 protected:
  // One index set is built for the whole suite and shared by every test; the last two entries
  // share code 1040062 so that one code can name two towns.
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    ASSERT_TRUE(BuildIndexSet(
        dir_->path(),
        {{"01101", "0600042", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ", "ｵｵﾄﾞｵﾘﾆｼ", "北海道", "札幌市中央区",
          "大通西（１～１９丁目）"},
         {"02102", "1040061", "ﾄｳｷｮｳﾄ", "ﾁｭｳｵｳｸ", "ｷﾞﾝｻﾞ", "東京都", "中央区", "銀座"},
         // One code, two towns.
         {"02102", "1040062", "ﾄｳｷｮｳﾄ", "ﾁｭｳｵｳｸ", "ﾂｷｼﾞ", "東京都", "中央区", "築地"},
         {"02102", "1040062", "ﾄｳｷｮｳﾄ", "ﾁｭｳｵｳｸ", "ｱｶｼﾁｮｳ", "東京都", "中央区", "明石町"}},
        {}));
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  // Runs the batch on `input` written to a file; `args` come before the file's name.
  Outcome Batch(const std::string& input, std::vector<std::string> args) {
    // Each call overwrites in.csv in the test's own scratch folder, written as raw bytes so CRLF
    // and non-UTF-8 bytes reach the batch unchanged.
    const std::string path = scratch_.File("in.csv");
    std::ofstream(path, std::ios::binary) << input;
    args.insert(args.begin(), {"batch", "--dir", dir_->path()});
    args.push_back(path);
    std::ostringstream out, err;
    const int code = RunPomaretCli(args, out, err);
    return {code, out.str(), err.str()};
  }

  static TempDir* dir_;
  TempDir scratch_;
};

TempDir* BatchCommandTest::dir_ = nullptr;

// The columns the batch appends after the input's own header, in their English names.
const std::string kAdded = "postal_code,prefecture,municipality,town,rest,match,good_rows,message";

TEST_F(BatchCommandTest, EveryRowOfACsvComesOutInOrderWithItsAnswer) {
  // 600 bytes, past the 512-byte limit the expected message names.
  const std::string longAddress(600, 'x');
  // Rows cover a byte-order mark, a quoted comma and line break, an empty address and a blank
  // line, a code page 932 row in a UTF-8 file, an over-long address, no match, doubled quotes, an
  // en dash in a code and a character code page 932 lacks.
  const std::string input =
      "\xEF\xBB\xBF"
      "name,address\r\n"
      "\"Yamada, Taro\",東京都中央区銀座1-2\r\n"
      "\"two\r\nlines\",\"北海道札幌市中央区大通西\"\r\n"
      "blank,\r\n"
      "\r\n"
      "cp932," +
      Utf8ToCp932("銀座") +
      "\r\n"
      "long," +
      longAddress +
      "\r\n"
      "none,沖縄県那覇市\r\n"
      "\"quote \"\"inside\"\"\",104-0061\r\n"
      "dash,104\u20130061\r\n"
      "heart,東京都中央区銀座1-2\u2665\r\n"
      "hearts,\u2665\u2665\r\n";
  const Outcome o = Batch(input, {"--column", "address"});
  ASSERT_EQ(o.code, 0) << o.err;
  // Each row echoes its own fields, requoted only where a field needs it, so the quoted address of
  // row 2 comes out bare; a blank line still gives a row, and U+2665 is dropped with a message
  // while the rest is matched.
  const std::vector<std::string> expected = {
      "\xEF\xBB\xBF"
      "name,address," +
          kAdded,
      "\"Yamada, Taro\",東京都中央区銀座1-2,104-0061,東京都,中央区,銀座,1-2,exact_town,1,",
      "\"two\r\nlines\",北海道札幌市中央区大通西,060-0042,北海道,札幌市中央区,大通西,,exact_town,"
      "1,",
      "blank,,,,,,,invalid,0,the address is empty",
      ",,,,,,,invalid,0,the address is empty",
      "cp932," + Utf8ToCp932("銀座") + ",,,,,,invalid,0,the address is not valid UTF-8",
      "long," + longAddress + ",,,,,,invalid,0,the address is longer than 512 bytes",
      "none,沖縄県那覇市,,,,,,none,0,該当なし",
      "\"quote \"\"inside\"\"\",104-0061,104-0061,東京都,中央区,銀座,,code,1,",
      "dash,104\u20130061,104-0061,東京都,中央区,銀座,,code,1,",
      "heart,東京都中央区銀座1-2\u2665,104-0061,東京都,中央区,銀座,1-2,exact_town,1,"
      "検索できない文字 U+2665 を除きました",
      "hearts,\u2665\u2665,,,,,,invalid,0,the address holds only characters that code page 932 "
      "lacks",
  };
  std::string want;
  // Every expected row ends in CRLF, as the input's rows do.
  for (const std::string& row : expected) want += row + "\r\n";
  EXPECT_EQ(o.out, want);
}

// Without --column each line is one address; the code page 932 lines are decoded and answered in
// UTF-8, with no header row in TSV.
TEST_F(BatchCommandTest, ALineFileInCodePage932IsReadAsSuchAndAnsweredInTheChosenForm) {
  const std::string input = Utf8ToCp932("東京都中央区銀座\n0600042\n\n");
  Outcome o = Batch(input, {"--format", "tsv"});
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.out,
            "東京都中央区銀座\t104-0061\t東京都\t中央区\t銀座\t\texact_town\t1\t\n"
            "0600042\t060-0042\t北海道\t札幌市中央区\t大通西\t\tcode\t1\t\n"
            "\t\t\t\t\t\tinvalid\t0\tthe address is empty\n");

  o = Batch(input, {"--format", "ndjson"});
  ASSERT_EQ(o.code, 0) << o.err;
  std::istringstream lines(o.out);
  std::string first;
  std::getline(lines, first);
  // The first NDJSON line opens with the row number, the format version and the query text.
  EXPECT_EQ(first.rfind("{\"row\":1,\"version\":1,\"query\":{\"text\":\"東京都中央区銀座\"", 0), 0u)
      << first;
  EXPECT_NE(first.find("\"town_reading\":\"ギンザ\""), std::string::npos) << first;
  std::string second;
  std::getline(lines, second);
  EXPECT_NE(second.find("\"prefecture\":\"\",\"municipality\":\"\",\"place\":\"\",\"rest\":\"\","
                        "\"match\":\"code\""),
            std::string::npos)
      << "a code searches no part, whatever the row before it searched: " << second;
  // One line per input row, the empty third row included.
  EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 3);
}

// A line holds the code's first town and says how many there are; NDJSON lists them all.
TEST_F(BatchCommandTest, ACodeOfSeveralTownsIsNoClearAnswer) {
  // The TSV line shows the first town only, with the count 2 and its message.
  Outcome o = Batch("1040062\n", {"--format", "tsv"});
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.out.rfind("1040062\t104-0062\t東京都\t中央区\t", 0), 0u) << o.out;
  EXPECT_NE(o.out.find("\tcode\t2\t候補2件\n"), std::string::npos) << o.out;
  // NDJSON marks the answer ambiguous and lists both towns.
  o = Batch("1040062\n", {"--format", "ndjson"});
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.out.find("\"good_rows\":2,\"ambiguous\":true"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("\"town\":\"築地\""), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("\"town\":\"明石町\""), std::string::npos) << o.out;
}

TEST_F(BatchCommandTest, AUtf8FileIsToldFromItsFirstBlockEvenWhenTheBlockCutsACharacter) {
  std::string input;
  while (input.size() < 70000) input += "銀座\n";  // 7 bytes: the block of 65,536 ends inside one
  // With no arguments the file is a line list; 70,000 bytes make 10,000 rows, and 9,362 whole rows
  // fill 65,534 bytes, so the block's last two bytes are the first two of the next row's
  // three-byte first character.
  const Outcome o = Batch(input, {});
  ASSERT_EQ(o.code, 0) << o.err;
  std::istringstream lines(o.out);
  std::size_t rows = 0, found = 0;
  for (std::string line; std::getline(lines, line); ++rows) {
    found += line == "銀座,104-0061,東京都,中央区,銀座,,exact_town,1,";
  }
  // Every row comes back and every one is matched, so no row was lost or misread at the block's
  // edge.
  EXPECT_EQ(rows, input.size() / 7);
  EXPECT_EQ(found, rows);

  // One line of another encoding in a UTF-8 list is that row's fault, not the file's.
  const Outcome mixed = Batch("銀座\n" + Utf8ToCp932("銀座") + "\n銀座\n", {});
  EXPECT_EQ(mixed.out, "銀座,104-0061,東京都,中央区,銀座,,exact_town,1,\n" + Utf8ToCp932("銀座") +
                           ",,,,,,invalid,0,the address is not valid UTF-8\n"
                           "銀座,104-0061,東京都,中央区,銀座,,exact_town,1,\n");
}

// Broken CSV, an over-long row, an unknown column and empty input each end with exit 1 before any
// output file exists.
TEST_F(BatchCommandTest, ABrokenFileStopsWithExitOneAndLeavesNoOutputFile) {
  const std::string output = scratch_.File("out.csv");
  const struct {
    std::string input;
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {"address\n\"never closed,x\n",
       {"--column", "1"},
       "broken CSV in row 2 of the file: a quote out of place or never closed"},
      {"a,b\n1,2\n3,x\"y\n4,5\n", {"--column", "a"}, "broken CSV in row 3 of the file"},
      {"a\n1\n\"" + std::string(1100000, 'x') + "\"\n",
       {"--column", "a"},
       "row 3 of the file is longer than 1 MiB"},
      {"a,b\n1,2\n", {"--column", "c"}, "the header row names no column 'c'"},
      {"a,b\n1,2\n", {"--column", "3"}, "the header row names no column '3'"},
      {"", {"--column", "a"}, "the input holds no header row"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--output", output});
    const Outcome o = Batch(c.input, args);
    EXPECT_EQ(o.code, 1) << c.message;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_FALSE(std::filesystem::exists(output));
    // Only in.csv is left in the scratch folder, so no temporary file stays behind either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch_.path()), {}), 1)
        << "only the input stays";
  }
  // A run that succeeds writes exactly its one answered row to the named file.
  const Outcome o = Batch("銀座\n", {"--output", output});
  EXPECT_EQ(o.code, 0);
  EXPECT_TRUE((std::filesystem::status(output).permissions() &
               std::filesystem::perms::group_read) != std::filesystem::perms::none)
      << "an ordinary file, not the temporary one's owner-only mode";
  std::ifstream written(output, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}),
            "銀座,104-0061,東京都,中央区,銀座,,exact_town,1,\n");
}

// Each entry of `dir` with what it is: a regular file's bytes, a link's target, else its kind.
// No entry is opened, so that a FIFO among them cannot block.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string() + ": ";
    // Links are checked first: is_regular_file follows a link, so a link to a file would otherwise
    // be read as that file.
    if (e.is_symlink()) {
      out.push_back(name + "link to " + std::filesystem::read_symlink(e.path()).string());
    } else if (e.is_regular_file()) {
      std::ifstream in(e.path(), std::ios::binary);
      out.push_back(name + std::string(std::istreambuf_iterator<char>(in), {}));
    } else {
      out.push_back(name + (e.is_fifo() ? "fifo" : e.is_directory() ? "folder" : "other"));
    }
  }
  // Sorted so that two snapshots compare equal whatever order the folder lists its entries in.
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(BatchCommandTest, TheOutputIsRefusedUnlessItIsARegularFileOrANewNameOtherThanTheInput) {
  const std::string in = scratch_.File("in.csv");
  ASSERT_EQ(::mkfifo(scratch_.File("fifo").c_str(), 0644), 0);
  std::filesystem::create_directory(scratch_.File("folder"));
  std::filesystem::create_symlink("/dev/null", scratch_.File("null"));
  std::filesystem::create_symlink("fifo", scratch_.File("to-fifo"));
  std::filesystem::create_symlink("in.csv", scratch_.File("to-input"));
  WriteFile(in, "銀座\n");
  std::filesystem::create_hard_link(in, scratch_.File("hard-link"));
  // This snapshot must match after every refused run: nothing is created, written or removed.
  const auto before = Entries(scratch_.path());
  // Each case names an output the batch refuses: a FIFO, a folder, links to a device or a FIFO, a
  // path in a folder that does not exist, and four ways to reach the input itself.
  const struct {
    std::string output, message;
  } cases[] = {
      {"fifo", "fifo is a FIFO, not a regular file"},
      {"folder", "folder is a folder, not a regular file"},
      {"null", "null is a symbolic link to a device, not a regular file"},
      {"to-fifo", "to-fifo is a symbolic link to a FIFO, not a regular file"},
      {"none/out.csv", "none/out.csv is not in an existing folder"},
      {"in.csv", "in.csv is the input file itself"},
      {"to-input", "to-input is the input file itself"},
      {"hard-link", "hard-link is the input file itself"},
      {"folder/../in.csv", "folder/../in.csv is the input file itself"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    const std::string output = scratch_.File(c.output);
    EXPECT_EQ(RunPomaretCli({"batch", "--dir", dir_->path(), "--output", output, in}, out, err), 1)
        << c.output;
    // The message starts with the command name and the output path as given.
    EXPECT_NE(err.str().find("pomaret-cli batch: --output " + scratch_.path() + "/" + c.message),
              std::string::npos)
        << err.str();
    EXPECT_EQ(Entries(scratch_.path()), before) << c.output;
  }
}

// A link to an existing file gets its target replaced, keeping the target's 0640 mode, and a
// dangling link creates the file it names; both links stay links.
TEST_F(BatchCommandTest, AResultReplacesTheFileALinkLeadsToAndKeepsItsPermissions) {
  const std::string result = "銀座,104-0061,東京都,中央区,銀座,,exact_town,1,\n";
  WriteFile(scratch_.File("kept.csv"), "old\n");
  ::chmod(scratch_.File("kept.csv").c_str(), 0640);
  std::filesystem::create_symlink("kept.csv", scratch_.File("to-kept"));
  std::filesystem::create_symlink("made.csv", scratch_.File("to-new"));
  for (const char* output : {"to-kept", "to-new"}) {
    const Outcome o = Batch("銀座\n", {"--output", scratch_.File(output)});
    EXPECT_EQ(o.code, 0) << o.err;
  }
  EXPECT_EQ(
      Entries(scratch_.path()),
      (std::vector<std::string>{"in.csv: 銀座\n", "kept.csv: " + result, "made.csv: " + result,
                                "to-kept: link to kept.csv", "to-new: link to made.csv"}));
  EXPECT_EQ(std::filesystem::status(scratch_.File("kept.csv")).permissions(),
            std::filesystem::perms(0640));
}

TEST_F(BatchCommandTest, RowsOfAnotherWidthThanTheHeaderKeepEveryAddedColumnUnderItsName) {
  // A row of three fields under two header names is invalid and its surplus field follows the
  // added columns; a short row gets its missing fields filled empty so the added columns stay
  // under their names.
  const struct {
    std::string input, column, output;
  } cases[] = {
      // A comma left unquoted: the address column holds part of the name.
      {"name,address\nYamada, Taro,銀座\n", "address",
       "name,address," + kAdded +
           "\nYamada, Taro,,,,,,invalid,0,the row has 3 fields where the header has 2,銀座\n"},
      {"name,address\nb\n", "address",
       "name,address," + kAdded + "\nb,,,,,,,invalid,0,the address is empty\n"},
      {"address,phone\n銀座\n", "address",
       "address,phone," + kAdded + "\n銀座,,104-0061,東京都,中央区,銀座,,exact_town,1,\n"},
  };
  for (const auto& c : cases) {
    const Outcome o = Batch(c.input, {"--column", c.column});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out, c.output);
  }
}

TEST_F(BatchCommandTest, ANulByteMakesItsAddressInvalidAndNeverReachesTheOutput) {
  const std::string nul(1, '\0');
  // In a line list the NUL makes the address invalid, and the echoed address comes out without it.
  Outcome o = Batch("銀" + nul + "座\n", {});
  EXPECT_EQ(o.out, "銀座,,,,,,invalid,0,the address holds a NUL byte\n");
  // A NUL in another column is dropped and the row is still answered.
  o = Batch("name,address\nna" + nul + "me,銀座\n", {"--column", "address"});
  EXPECT_EQ(o.out,
            "name,address," + kAdded + "\nname,銀座,104-0061,東京都,中央区,銀座,,exact_town,1,\n");
  o = Batch("銀" + nul + "座\n", {"--format", "ndjson"});
  EXPECT_EQ(o.out.find(nul), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("\"match\":\"invalid\""), std::string::npos) << o.out;
}

TEST_F(BatchCommandTest, AnInterruptedBatchLeavesNeitherItsResultNorItsTemporaryFile) {
  const std::string output = scratch_.File("result.csv");
  int input[2];
  ASSERT_EQ(::pipe(input), 0);
  // The child runs the built command with its standard input read from the pipe, named by the "-"
  // argument.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(input[0], 0);
    ::close(input[1]);
    ::execl(POMARET_CLI_PATH, POMARET_CLI_PATH, "batch", "--dir", dir_->path().c_str(), "--output",
            output.c_str(), "-", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(input[0]);
  const std::string lines = "東京都中央区銀座1-2\n";
  auto feed = [&] { return ::write(input[1], lines.data(), lines.size()) > 0; };
  // The temporary file beside the result shows that the batch is under way.
  auto temporaries = [&] {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(scratch_.path())) {
      n += e.path().filename().string().rfind("result.csv.", 0) == 0;
    }
    return n;
  };
  // Rows are fed for up to about five seconds until a temporary file beside the result shows the
  // batch has begun writing.
  for (int i = 0; i < 500 && temporaries() == 0; ++i) {
    ASSERT_TRUE(feed());
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(temporaries(), 1);
  ::kill(pid, SIGTERM);
  feed();  // the batch looks for the interruption between rows
  ::close(input[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // After SIGTERM the batch exits with 1 and leaves neither its temporary nor a result.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_FALSE(std::filesystem::exists(output));
  EXPECT_EQ(temporaries(), 0);
}

// PreviewCsv reads the first three rows of a UTF-8 file with a byte-order mark and of the same
// text in code page 932, reports the encoding, and returns the fields in UTF-8 with the quoted
// comma kept inside its field.
TEST(BatchPreviewTest, TheFirstRowsOfACsvComeInUtf8WhateverItsEncoding) {
  for (const bool cp932 : {false, true}) {
    const std::string text = "名前,住所\r\n\"山田, 太郎\",銀座\r\n佐藤,大通西\r\n鈴木,丸の内\r\n";
    std::istringstream in(cp932 ? Utf8ToCp932(text) : "\xEF\xBB\xBF" + text);
    const BatchPreview preview = PreviewCsv(in, 3);
    EXPECT_EQ(preview.encoding, cp932 ? BatchEncoding::Cp932 : BatchEncoding::Utf8);
    EXPECT_EQ(preview.rows, (std::vector<std::vector<std::string>>{
                                {"名前", "住所"}, {"山田, 太郎", "銀座"}, {"佐藤", "大通西"}}));
  }
}

TEST_F(BatchCommandTest, UsageErrorsExitTwoAndAnUnreadableFileOne) {
  // An unknown format, --column without its value, an unknown option and two input files are usage
  // errors.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--format", "xml"}, {"--column"}, {"--bogus"}, {"a", "b"}}) {
    std::vector<std::string> full = {"batch", "--dir", dir_->path()};
    full.insert(full.end(), args.begin(), args.end());
    std::ostringstream out, err;
    EXPECT_EQ(RunPomaretCli(full, out, err), 2) << args[0];
    EXPECT_NE(err.str().find("usage: pomaret-cli batch"), std::string::npos);
  }
  std::ostringstream out, err;
  // A file that cannot be read is exit 1 with exactly this message and no usage text.
  EXPECT_EQ(RunPomaretCli({"batch", "--dir", dir_->path(), "/nonexistent/in.csv"}, out, err), 1);
  EXPECT_EQ(err.str(), "pomaret-cli batch: cannot read /nonexistent/in.csv\n");
}

TEST_F(BatchCommandTest, HeadersJaNamesTheAddedColumnsAndTheMatchInJapanese) {
  // With --headers ja the added header, the match word and the message are Japanese.
  const Outcome o = Batch("name,address\nA,銀座\nB,\n", {"--column", "address", "--headers", "ja"});
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.out,
            "name,address,郵便番号,都道府県,市区町村,町域,以降の住所,判定,候補数,メッセージ\n"
            "A,銀座,104-0061,東京都,中央区,銀座,,見つかった,1,\n"
            "B,,,,,,,検索できない,0,住所が空です\n");
  // NDJSON keeps English keys and messages under --headers ja.
  const Outcome named = Batch("\n", {"--format", "ndjson", "--headers", "ja"});
  EXPECT_NE(named.out.find("\"match\":\"invalid\""), std::string::npos) << named.out;
  EXPECT_NE(named.out.find("\"message\":\"the address is empty\""), std::string::npos)
      << "the named answer stays English: " << named.out;
  std::ostringstream out, err;
  // A language other than en or ja is a usage error.
  EXPECT_EQ(RunPomaretCli({"batch", "--dir", dir_->path(), "--headers", "de"}, out, err), 2);
  EXPECT_NE(err.str().find("--headers takes en or ja, not"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace pomaret::test
