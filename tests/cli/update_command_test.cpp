// pomaret-cli update as a child process against a server on 127.0.0.1 that the test runs: its
// exit codes, its one message, and an interruption in the middle of a download.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <thread>

#include "builder/builder_texts.h"
#include "platform/codepage.h"
#include "settings/settings_file_registry.h"
#include "settings/settings_values.h"
#include "support/published_archives.h"
#include "support/temp_dir.h"
#include "update/update_texts.h"

namespace pomaret::test {
namespace {

struct Child {
  pid_t pid;
  int err;
};

// `terminal`: stderr is a pseudo-terminal, as for a person watching, instead of a pipe.
// `configHome`: where the user's settings are; by default nowhere, so no mirror is read.
Child Spawn(std::vector<std::string> args, bool terminal = false,
            const std::string& configHome = "/nonexistent") {
  args.insert(args.begin(), POMARET_CLI_PATH);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  if (terminal) {
    fds[0] = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (fds[0] < 0 || ::grantpt(fds[0]) != 0 || ::unlockpt(fds[0]) != 0) return {-1, -1};
    fds[1] = ::open(::ptsname(fds[0]), O_RDWR | O_NOCTTY);
  } else if (::pipe(fds) != 0) {
    return {-1, -1};
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], 2);
    ::close(fds[0]);
    ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  return {pid, fds[0]};
}

std::pair<int, std::string> Wait(const Child& c) {
  std::string err;
  char buf[4096];
  // A pseudo-terminal ends in EIO once the child has closed it, a pipe in 0.
  for (ssize_t n; (n = ::read(c.err, buf, sizeof buf)) > 0;) err.append(buf, n);
  ::close(c.err);
  int status = 0;
  ::waitpid(c.pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), err};
}

// A folder with a set built from the sample.
void PrepareFolder(const TempDir& dir) {
  for (const char* name : {"ken_all.csv", "jigyosyo.csv"}) {
    WriteFile(dir.File(name), ReadFile(std::string(POMARET_SAMPLE_DIR) + "/" + name));
  }
  ASSERT_EQ(Wait(Spawn({"build", "--dir", dir.path()})).first, 0);
}

TEST(CliUpdate, AMissingArchiveExitsOneWithOneMessageAndChangesNothing) {
  HttpTestServer server;
  server.Serve("/ken_all.zip", {200, "PK"});
  TempDir dir;
  PrepareFolder(dir);
  const auto before = Snapshot(dir.path());
  const auto [code, err] =
      Wait(Spawn({"update", "--dir", dir.path(), "--ken-all-url", server.Url("/ken_all.zip"),
                  "--jigyosyo-url", server.Url("/missing.zip")}));
  EXPECT_EQ(code, 1);
  // The status line that the download began, then the one failure; no progress off a terminal.
  EXPECT_EQ(err, Cp932ToUtf8(update_text::kDownloading) + "\n" +
                     Cp932ToUtf8(update_text::kHttpError) + server.Url("/missing.zip") +
                     " (HTTP 404)\n");
  EXPECT_EQ(Snapshot(dir.path()), before);
}

TEST(CliUpdate, TakesTheMirrorTheWindowStoredInTheSettingsFile) {
  HttpTestServer server;
  TempDir config;
  // An address with the characters the settings file must quote or escape.
  const std::string mirror = server.Url("/k.zip?list=a,b;c=d");
  {
    SettingsFileRegistry reg(SettingsFilePath(config.path()), {});
    ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
    ASSERT_TRUE(reg.WriteString(setting::kKenAllUrl, mirror));
  }
  TempDir dir;
  PrepareFolder(dir);
  const auto [code, err] = Wait(Spawn({"update", "--dir", dir.path()}, false, config.path()));
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find(Cp932ToUtf8(update_text::kHttpError) + mirror + " (HTTP 404)"),
            std::string::npos)
      << err;
}

TEST(CliUpdate, OnATerminalTheDownloadShowsItsProgressOnOneLine) {
  HttpTestServer server;
  server.Serve("/ken_all.zip", {200, "PK"});
  TempDir dir;
  PrepareFolder(dir);
  const auto [code, err] =
      Wait(Spawn({"update", "--dir", dir.path(), "--ken-all-url", server.Url("/ken_all.zip"),
                  "--jigyosyo-url", server.Url("/missing.zip")},
                 true));
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("\rken_all.zip: 2 / 2 bytes (100%)\x1b[K"), std::string::npos) << err;
}

TEST(CliUpdate, AnInterruptionStopsTheDownloadAndChangesNothing) {
  HttpTestServer server;
  server.Serve("/ken_all.zip", HangingReply());
  TempDir dir;
  PrepareFolder(dir);
  const auto before = Snapshot(dir.path());
  const Child child = Spawn({"update", "--dir", dir.path(), "--ken-all-url",
                             server.Url("/ken_all.zip"), "--jigyosyo-url", server.Url("/j.zip")});
  // Interrupted once the server has been asked, while the download hangs.
  for (int i = 0; i < 500 && server.Requests() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(server.Requests(), 1);
  ::kill(child.pid, SIGINT);
  const auto [code, err] = Wait(child);
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find(Cp932ToUtf8(update_text::kCancelled) + "\n"), std::string::npos) << err;
  EXPECT_EQ(Snapshot(dir.path()), before);
}

TEST(CliUpdate, UsageErrors) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"update", "--bogus"},
                                             {"update", "--ken-all-url"},
                                             {"update", "--dir"},
                                             {"update", "--min-rate", "fast"},
                                             {"update", "--time-limit", "-1"}}) {
    EXPECT_EQ(Wait(Spawn(args)).first, 2) << args[1] << " " << args.back();
  }
}

}  // namespace
}  // namespace pomaret::test
