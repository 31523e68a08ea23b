// pomaret-cli as a child process with standard streams that fail: output to a full device, to a
// closed descriptor or to a pipe whose reader has gone, and input that was closed. Every such run
// must end promptly, and exit 0 only when every byte of the answer was written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/index_fixture.h"

namespace pomaret::test {
namespace {

struct ChildRun {
  std::vector<std::string> args;
  std::string in = "/dev/null";  // a file for standard input, empty: closed
  std::string out;               // a file for standard output, empty: closed
  bool ignorePipeSignal = false;
  rlim_t fileSizeLimit = 0;  // 0: none
};

struct Child {
  pid_t pid = -1;
  int err = -1;  // read end of its stderr
};

// Starts the program; with `outPipe` its stdout is that descriptor instead of `run.out`. Every
// descriptor of the test is closed on exec, so that the child holds no pipe's other end.
Child Start(const ChildRun& run, int outPipe = -1) {
  std::vector<std::string> copy = run.args;
  copy.insert(copy.begin(), POMARET_CLI_PATH);
  std::vector<char*> argv;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  int err[2];
  if (::pipe2(err, O_CLOEXEC) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = run.in.empty() ? -1 : ::open(run.in.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = outPipe >= 0 ? outPipe
                    : run.out.empty()
                        ? -1
                        : ::open(run.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::dup2(err[1], 2);
    if (in < 0)
      ::close(0);
    else
      ::dup2(in, 0);
    if (out < 0)
      ::close(1);
    else
      ::dup2(out, 1);
    if (run.ignorePipeSignal) ::signal(SIGPIPE, SIG_IGN);
    if (run.fileSizeLimit > 0) {
      const rlimit limit{run.fileSizeLimit, run.fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(err[1]);
  return {pid, err[0]};
}

struct Ended {
  int status = -1;  // as waitpid gives it; -1: still running after a minute, then killed
  std::string err;
};

Ended Wait(const Child& child) {
  Ended e;
  const int flags = ::fcntl(child.err, F_GETFL);
  ::fcntl(child.err, F_SETFL, flags | O_NONBLOCK);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  char buf[4096];
  for (;;) {
    for (ssize_t n; (n = ::read(child.err, buf, sizeof buf)) > 0;) e.err.append(buf, n);
    if (::waitpid(child.pid, &e.status, WNOHANG) == child.pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child.pid, SIGKILL);
      ::waitpid(child.pid, nullptr, 0);
      e.status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (ssize_t n; (n = ::read(child.err, buf, sizeof buf)) > 0;) e.err.append(buf, n);
  ::close(child.err);
  return e;
}

int ExitCode(const Ended& e) { return WIFEXITED(e.status) ? WEXITSTATUS(e.status) : -1; }

class StandardStreams : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    ASSERT_TRUE(BuildIndexSet(
        dir_->path(),
        {{"02102", "1040061", "ﾄｳｷｮｳﾄ", "ﾁｭｳｵｳｸ", "ｷﾞﾝｻﾞ", "東京都", "中央区", "銀座"}}, {}));
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  // A batch input of `lines` addresses, its answer some megabytes.
  std::string Addresses(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += "東京都中央区銀座1-2\n";
    const std::string path = scratch_.File("in.txt");
    WriteFile(path, text);
    return path;
  }
  static TempDir* dir_;
  TempDir scratch_;
};
TempDir* StandardStreams::dir_ = nullptr;

TEST_F(StandardStreams, AnAnswerThatCannotBeWrittenExitsOneAndSaysWhy) {
  const std::string dir = dir_->path();
  const std::string in = Addresses(3);
  const struct {
    ChildRun run;
    std::string err;
  } cases[] = {
      {{{"batch", "--dir", dir, in}, "/dev/null", "/dev/full"},
       "pomaret-cli: cannot write the output: No space left on device\n"},
      {{{"find", "--dir", dir, "--code", "104"}, "/dev/null", "/dev/full"},
       "pomaret-cli: cannot write the output: No space left on device\n"},
      {{{"find", "--dir", dir, "--json", "--code", "104"}, "/dev/null", "/dev/full"},
       "pomaret-cli: cannot write the output: No space left on device\n"},
      {{{"--help"}, "/dev/null", "/dev/full"},
       "pomaret-cli: cannot write the output: No space left on device\n"},
      {{{"find", "--dir", dir, "--code", "104"}, "/dev/null", ""},
       "pomaret-cli: cannot write the output: Bad file descriptor\n"},
      {{{"batch", "--dir", dir}, "", "/dev/null"},
       "pomaret-cli batch: standard input is closed; give the addresses in a file or a pipe\n"},
  };
  for (const auto& c : cases) {
    const Ended e = Wait(Start(c.run));
    EXPECT_EQ(ExitCode(e), 1) << c.run.args[0] << " " << c.run.args.back() << "\n" << e.err;
    EXPECT_EQ(e.err, c.err);
  }
}

TEST_F(StandardStreams, AResultFileCutShortByTheDiskLeavesTheOldOneAndSaysWhy) {
  const std::string output = scratch_.File("out.csv");
  WriteFile(output, "old\n");
  const Ended e = Wait(Start({{"batch", "--dir", dir_->path(), "--output", output, Addresses(2000)},
                              "/dev/null",
                              "/dev/null",
                              false,
                              16 * 1024}));
  EXPECT_EQ(ExitCode(e), 1);
  EXPECT_EQ(e.err, "pomaret-cli batch: cannot write " + output + ": File too large\n");
  EXPECT_EQ(
      Snapshot(scratch_.path()),
      (std::vector<std::string>{"in.txt\n" + ReadFile(scratch_.File("in.txt")), "out.csv\nold\n"}));
}

// A reader that takes the first line and goes, as head -1 does: the batch must end at once,
// quietly, with the status telling that it did not write everything.
TEST_F(StandardStreams, APipeClosedByItsReaderEndsTheBatchQuietly) {
  const std::string in = Addresses(200000);
  for (const bool ignored : {false, true}) {
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    const ChildRun run{{"batch", "--dir", dir_->path(), in}, "/dev/null", "", ignored};
    const Child child = Start(run, pipeFds[1]);
    ::close(pipeFds[1]);
    std::string first;
    for (char c; first.find('\n') == std::string::npos && ::read(pipeFds[0], &c, 1) == 1;) {
      first += c;
    }
    ::close(pipeFds[0]);
    const Ended e = Wait(child);
    EXPECT_EQ(first.rfind("東京都中央区銀座1-2,104-0061,東京都,中央区,銀座,", 0), 0u) << first;
    ASSERT_NE(e.status, -1) << "still writing after a minute";
    if (ignored) {
      EXPECT_EQ(ExitCode(e), 1);
    } else {
      EXPECT_TRUE(WIFSIGNALED(e.status) && WTERMSIG(e.status) == SIGPIPE) << e.status;
    }
    EXPECT_EQ(e.err, "");
  }
}

}  // namespace
}  // namespace pomaret::test
