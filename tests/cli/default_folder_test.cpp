// pomaret-cli without --dir, as a child process with its own HOME and working folder: the current
// folder's set when it has one, else the window's data folder, built there on first use.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/index_fixture.h"

namespace pomaret::test {
namespace {

struct ChildRun {
  int exit = -1;
  std::string out, err;
};

std::string ReadAll(int fd) {
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, n);
  ::close(fd);
  return text;
}

// Runs pomaret-cli in `cwd` with HOME `home` and no XDG_CONFIG_HOME unless `config` is given.
ChildRun RunIn(const std::string& cwd, const std::string& home,
               const std::vector<std::string>& args, const std::string& config = {}) {
  std::vector<std::string> copy = args;
  copy.insert(copy.begin(), POMARET_CLI_PATH);
  std::vector<char*> argv;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::close(out[0]);
    ::close(err[0]);
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::setenv("HOME", home.c_str(), 1);
    if (config.empty()) {
      ::unsetenv("XDG_CONFIG_HOME");
    } else {
      ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  ChildRun r;
  // Stderr is small; stdout is read first and the child never blocks on it.
  r.out = ReadAll(out[0]);
  r.err = ReadAll(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(DefaultFolder, AFreshHomeGetsItsSetBuiltFromTheCarriedArchivesOnFirstUse) {
  TempDir home, cwd;
  ChildRun r = RunIn(cwd.path(), home.path(), {"find", "--code", "1000005"});
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, 9), "100-0005\t");
  EXPECT_NE(r.err.find("building the index set in " + home.File("Pomaret")), std::string::npos)
      << r.err;
  EXPECT_TRUE(std::filesystem::exists(home.File("Pomaret/todofuk.uda")));
  EXPECT_TRUE(std::filesystem::is_empty(cwd.path()));

  // Built once: the next run only answers, and --version names the data's date.
  r = RunIn(cwd.path(), home.path(), {"find", "--code", "1000005"});
  EXPECT_EQ(r.exit, 0);
  EXPECT_EQ(r.err, "");
  r = RunIn(cwd.path(), home.path(), {"--version"});
  EXPECT_NE(r.out.find('\n'), r.out.rfind('\n')) << "a second line with the date: " << r.out;
}

TEST(DefaultFolder, TheCurrentFolderComesFirstThenTheSettingsCurrentDir) {
  TempDir home, config, here, there;
  ASSERT_TRUE(BuildIndexSet(
      here.path(), {{"02102", "1040061", "ﾄｳｷｮｳﾄ", "ﾁｭｳｵｳｸ", "ｷﾞﾝｻﾞ", "東京都", "中央区", "銀座"}},
      {}));
  ASSERT_TRUE(BuildIndexSet(there.path(),
                            {{"01101", "0600042", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ", "ｵｵﾄﾞｵﾘﾆｼ", "北海道",
                              "札幌市中央区", "大通西"}},
                            {}));
  std::filesystem::create_directories(config.File("Orvelle"));
  std::ofstream(config.File("Orvelle/Tolvane.ini"))
      << "[General]\nFormWidth=400\nCurrentDir=" << there.path() << "\n";
  TempDir empty;
  const struct {
    std::string cwd;
    std::string code;
  } cases[] = {{here.path(), "104-0061"}, {empty.path(), "060-0042"}};
  for (const auto& c : cases) {
    const ChildRun r = RunIn(c.cwd, home.path(), {"find"}, config.path());
    EXPECT_EQ(r.exit, 0) << r.err;
    const ChildRun listing = RunIn(c.cwd, home.path(), {"find", "--code", c.code}, config.path());
    EXPECT_EQ(listing.out.substr(0, 8), c.code) << c.cwd << ": " << listing.err;
  }
  EXPECT_FALSE(std::filesystem::exists(home.File("Pomaret")));
}

}  // namespace
}  // namespace pomaret::test
