/*
 * Runs RunPomaretCli in process, with string streams in place of the terminal, and checks the
 * build command and the top-level flags. It checks exit codes, stderr progress lines, the files
 * left in a temporary folder, and the text of help, version and the manual page. Cli wraps each
 * call so that a test compares code, stdout and stderr as plain values. Build tests first copy the
 * shipped sample CSVs into a TempDir, because build reads its inputs from the --dir folder and
 * writes the index set into that same folder.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <set>
#include <sstream>

#include "cli/cli.h"
#include "support/temp_dir.h"

namespace pomaret {
namespace {

// Outcome of one in-process run: the exit code and everything written to each stream.
struct CliRun {
  int code;
  std::string out, err;
};

// Each call gets fresh streams, so no output from an earlier run leaks into the next comparison.
CliRun Cli(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = RunPomaretCli(args, out, err);
  return {code, out.str(), err.str()};
}

TEST(CliBuild, BuildsTheShippedSampleAndPrintsEachStep) {
  test::TempDir dir;
  for (const char* name : {"ken_all.csv", "jigyosyo.csv"}) {
    test::WriteFile(dir.File(name), test::ReadFile(std::string(POMARET_SAMPLE_DIR) + "/" + name));
  }
  const CliRun r = Cli({"build", "--dir", dir.path()});
  EXPECT_EQ(r.code, 0) << r.err;
  // Takes stderr up to its first newline; if there is none, find gives npos and substr keeps the
  // whole text, so the start message must be the entire first line.
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "郵便番号データの登録を開始します");
  EXPECT_NE(r.err.find("住所郵便番号および事業所郵便番号を登録しました\n"), std::string::npos);
  EXPECT_TRUE(test::FileExists(dir.File("ban_sak.uda")));
  // A successful build must not leave its working file behind next to the finished set.
  EXPECT_FALSE(test::FileExists(dir.File("work.uda")));
}

TEST(CliBuild, InputThatIsNoPostalDataIsRefusedUnlessForced) {
  test::TempDir dir;
  // One row of two fields has neither a municipality code nor a postal code, which gives the "1 of
  // 1" count in the refusal.
  test::WriteFile(dir.File("ken_all.csv"), "hello,world\r\n");
  const CliRun refused = Cli({"build", "--dir", dir.path()});
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(
      refused.err.find("町域の行 1 行のうち 1 行に市町村コードか郵便番号が無いので登録しません"),
      std::string::npos)
      << refused.err;
  EXPECT_FALSE(test::FileExists(dir.File("ban_sak.uda")));
  // --force accepts the same bad rows and writes the set anyway.
  EXPECT_EQ(Cli({"build", "--dir", dir.path(), "--force"}).code, 0);
  EXPECT_TRUE(test::FileExists(dir.File("ban_sak.uda")));
}

TEST(CliBuild, ExitCodesTellUsageFromFailure) {
  test::TempDir dir;
  // Exit 1 is a run that failed on its data or folder; exit 2 is a misused command line: an
  // unknown flag, a flag with no value, no command at all, or an unknown command.
  EXPECT_EQ(Cli({"build", "--dir", dir.path()}).code, 1) << "no ken_all.csv";
  EXPECT_EQ(Cli({"build", "--dir", dir.File("absent")}).code, 1);
  EXPECT_EQ(Cli({"build", "--bogus"}).code, 2);
  EXPECT_EQ(Cli({"build", "--dir"}).code, 2);
  EXPECT_EQ(Cli({}).code, 2);
  EXPECT_EQ(Cli({"frobnicate"}).code, 2);
}

TEST(Cli, HelpAndVersionGoToStandardOutput) {
  const CliRun help = Cli({"find", "--help"});
  EXPECT_EQ(help.code, 0);
  // rfind(prefix, 0) == 0 tests that the text starts with the prefix, so help asked of find still
  // opens with the usage line of build.
  EXPECT_EQ(help.out.rfind("usage: pomaret-cli build", 0), 0u);
  EXPECT_EQ(help.err, "");
  const CliRun version = Cli({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "pomaret-cli 2.9\n");
  // "--help" is consumed as the value of --dir, so it names a folder that does not exist, and the
  // run fails with 1.
  EXPECT_EQ(Cli({"build", "--dir", "--help"}).code, 1) << "a directory named --help is no help";
}

// The flags a command's own usage names, which its parser takes.
std::set<std::string> UsageFlags(const std::string& usage) {
  // Matches a double dash followed by lowercase letters and hyphens; for example "[--dir DIR]
  // [--force]" yields {"--dir", "--force"}, and the set drops repeats.
  static const std::regex flag("--[a-z][a-z-]*");
  std::set<std::string> flags;
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), flag);
       it != std::sregex_iterator(); ++it) {
    flags.insert(it->str());
  }
  return flags;
}

TEST(Cli, TheHelpAndTheManualPageNameEveryFlagOfEveryCommand) {
  std::string manual = test::ReadFile(POMARET_CLI_MAN_PAGE);
  // The manual page source writes hyphens as backslash-dash, so they are unescaped before flags
  // are searched as plain text.
  manual = std::regex_replace(manual, std::regex(R"(\\-)"), "-");
  const std::string help = Cli({"--help"}).out;
  for (const char* command : {"build", "find", "batch", "update", "serve"}) {
    // A wrong flag answers with the command's own usage.
    const std::string answer = Cli({command, "--no-such-flag"}).err;
    // The usage is located inside the error text rather than assumed to start it, so a message
    // line printed before it does not break the check.
    const std::size_t start = answer.find(std::string("usage: pomaret-cli ") + command);
    ASSERT_NE(start, std::string::npos) << answer;
    const std::string usage = answer.substr(start);
    // serve's limits are told by its own help.
    const std::string told = std::string(command) == "serve" ? Cli({"serve", "--help"}).out : help;
    for (const std::string& flag : UsageFlags(usage)) {
      EXPECT_NE(told.find(flag), std::string::npos) << command << " " << flag << " in --help";
      EXPECT_NE(manual.find(flag), std::string::npos) << command << " " << flag << " in man";
    }
  }
}

TEST(Cli, VersionNamesTheDateOfTheDataOfTheSetInDir) {
  test::TempDir dir;
  test::WriteFile(dir.File("ken_all.csv"),
                  test::ReadFile(std::string(POMARET_SAMPLE_DIR) + "/ken_all.csv"));
  const timespec may29[2] = {{1780038000, 0}, {1780038000, 0}};  // 2026-05-29 16:00 JST
  // Sets both the access time and the modification time of the CSV, because --version reports the
  // data date taken from the file's time.
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.File("ken_all.csv").c_str(), may29, 0), 0);
  ASSERT_EQ(Cli({"build", "--dir", dir.path()}).code, 0);
  const CliRun version = Cli({"--version", "--dir", dir.path()});
  EXPECT_EQ(version.code, 0);
  // The date is the file's date where the command runs; the test may run in any time zone.
  EXPECT_EQ(version.out.rfind("pomaret-cli 2.9\n郵便番号データ 2026年5月", 0), 0u) << version.out;
  // Without a set in the folder, only the version line is printed.
  EXPECT_EQ(Cli({"--version", "--dir", dir.File("absent")}).out, "pomaret-cli 2.9\n")
      << "no set, no date";
}

}  // namespace
}  // namespace pomaret
