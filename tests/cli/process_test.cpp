// pomaret-cli build as a child process meeting real failures: a file-size limit that makes a write
// fail with EFBIG, and SIGKILL at random moments. Afterwards the directory must hold a whole set,
// old or new, that `find` searches, and the next build must clear what the killed one left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <sstream>
#include <thread>

#include "builder/builder_texts.h"
#include "cli/cli.h"
#include "index/file_names.h"
#include "platform/codepage.h"
#include "platform/file_lock.h"
#include "support/temp_dir.h"

namespace pomaret::test {
namespace {

struct ChildResult {
  int status = 0;  // as waitpid gives it
  std::string err;
};

// Starts pomaret-cli with `args`; `limit` > 0 sets RLIMIT_FSIZE in the child. Stderr comes back
// through a pipe, since the limit would also cut a file it went to.
struct Child {
  pid_t pid;
  int err;  // read end of the child's stderr
};

Child Spawn(const std::vector<std::string>& args, rlim_t limit = 0,
            const std::string& outFile = "/dev/null") {
  std::vector<std::string> copy = args;
  copy.insert(copy.begin(), POMARET_CLI_PATH);
  std::vector<char*> argv;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {-1, -1};
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (limit > 0) {
      const rlimit rl{limit, limit};
      ::setrlimit(RLIMIT_FSIZE, &rl);
    }
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(pipeFds[1], 2);
    ::dup2(out, 1);
    ::close(pipeFds[0]);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  return {pid, pipeFds[0]};
}

ChildResult Wait(const Child& child) {
  ChildResult r;
  char buf[4096];
  for (ssize_t n; (n = ::read(child.err, buf, sizeof buf)) > 0;) r.err.append(buf, n);
  ::close(child.err);
  ::waitpid(child.pid, &r.status, 0);
  return r;
}

ChildResult RunCli(const std::vector<std::string>& args, rlim_t limit = 0) {
  return Wait(Spawn(args, limit));
}

std::string Find(const std::string& dir, const std::string& scratch,
                 const std::vector<std::string>& query) {
  std::vector<std::string> args = {"find", "--dir", dir};
  args.insert(args.end(), query.begin(), query.end());
  const std::string out = scratch + "/out.txt";
  const ChildResult r = Wait(Spawn(args, 0, out));
  return std::to_string(WEXITSTATUS(r.status)) + "\n" + ReadFile(out) + r.err;
}

std::string Sample(const char* name) {
  return ReadFile(std::string(POMARET_SAMPLE_DIR) + "/" + name);
}

// The shipped sample `copies` times over: a bigger input, and a set that differs from one copy's.
void WriteInputs(const std::string& dir, int copies) {
  std::string kenAll;
  for (int i = 0; i < copies; ++i) kenAll += Sample("ken_all.csv");
  WriteFile(dir + "/ken_all.csv", kenAll);
  WriteFile(dir + "/jigyosyo.csv", Sample("jigyosyo.csv"));
}

std::vector<std::string> SetAndLeftovers(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    out.push_back(e.path().filename().string() + " " +
                  (e.is_regular_file() ? ReadFile(e.path().string()) : std::string()));
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(CliProcess, AFileSizeLimitFailsTheWriteAndLeavesThePreviousSet) {
  TempDir dir;
  WriteInputs(dir.path(), 1);
  ASSERT_EQ(RunCli({"build", "--dir", dir.path()}).status, 0);
  WriteInputs(dir.path(), 30);
  const auto before = SetAndLeftovers(dir.path());
  const std::string writeFailures[] = {
      builder_text::kWriteTodoufuken, builder_text::kWriteSichoson,
      builder_text::kWriteWork,       builder_text::kWriteKobetu,
      builder_text::kWriteZyusyo,     builder_text::kWriteZyusyoSakuin,
      builder_text::kWriteYomiSakuin, builder_text::kWriteKobetuMeiSakuin,
      builder_text::kWriteYubinBango};
  // Limits below the work file, the entry file and the order indexes of 30 copies.
  for (const rlim_t limit : {rlim_t{1}, rlim_t{4096}, rlim_t{100000}, rlim_t{300000}}) {
    const ChildResult r = RunCli({"build", "--dir", dir.path()}, limit);
    ASSERT_TRUE(WIFEXITED(r.status)) << limit << ": not killed by SIGXFSZ";
    EXPECT_EQ(WEXITSTATUS(r.status), 1) << limit;
    int reported = 0;
    for (const std::string& m : writeFailures)
      reported += r.err.find(Cp932ToUtf8(m) + "\n") != std::string::npos;
    EXPECT_EQ(reported, 1) << limit << ":\n" << r.err;
    // The inputs changed since the set was made, so a replaced set would show.
    EXPECT_EQ(SetAndLeftovers(dir.path()), before) << limit;
  }
}

// The whole text a reader opens with the set: while a commit is unfinished, the build's temporary.
std::string WholeTextOf(const std::string& dir) {
  const std::string path = dir + "/" + files::kZenbun;
  const std::string temp = path + files::kTemporarySuffix;
  if (std::filesystem::exists(dir + "/" + files::kCommitMarker) && std::filesystem::exists(temp)) {
    return ReadFile(temp);
  }
  return std::filesystem::exists(path) ? ReadFile(path) : "<missing>";
}

TEST(CliProcess, ABuildKilledAnywhereLeavesAWholeSetAndTheNextBuildTidiesUp) {
  TempDir oldRef, newRef, scratch;
  WriteInputs(oldRef.path(), 1);
  WriteInputs(newRef.path(), 40);
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(RunCli({"build", "--dir", newRef.path()}).status, 0);
  const auto buildTime = std::chrono::steady_clock::now() - t0;
  ASSERT_EQ(RunCli({"build", "--dir", oldRef.path()}).status, 0);

  const std::vector<std::vector<std::string>> queries = {
      {}, {"--code", "0"}, {"--data", "青森県青森市"}, {"--place", "ﾎﾝﾁｮｳ"}};
  std::vector<std::string> oldAnswers, newAnswers;
  for (const auto& q : queries) {
    oldAnswers.push_back(Find(oldRef.path(), scratch.path(), q));
    newAnswers.push_back(Find(newRef.path(), scratch.path(), q));
  }
  ASSERT_NE(oldAnswers, newAnswers);

  std::mt19937 random(20240607);
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(buildTime).count();
  std::uniform_int_distribution<long> at(0, span + span / 5);
  int sawOld = 0, sawNew = 0;
  for (int round = 0; round < 24; ++round) {
    TempDir dir;
    WriteInputs(dir.path(), 1);
    ASSERT_EQ(RunCli({"build", "--dir", dir.path()}).status, 0);
    WriteInputs(dir.path(), 40);
    const Child child = Spawn({"build", "--dir", dir.path()});
    std::this_thread::sleep_for(std::chrono::microseconds(at(random)));
    ::kill(child.pid, SIGKILL);
    Wait(child);

    std::vector<std::string> answers;
    for (const auto& q : queries) answers.push_back(Find(dir.path(), scratch.path(), q));
    const bool old = answers == oldAnswers, fresh = answers == newAnswers;
    EXPECT_TRUE(old || fresh) << "round " << round << ": a mixed or broken set\n" << answers[1];
    sawOld += old;
    sawNew += fresh;
    if (old || fresh) {
      EXPECT_EQ(WholeTextOf(dir.path()), WholeTextOf(old ? oldRef.path() : newRef.path()))
          << "round " << round << ": the whole text of another build than the set's";
    }

    ASSERT_EQ(RunCli({"build", "--dir", dir.path()}).status, 0) << round;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      names.push_back(e.path().filename().string());
    }
    EXPECT_EQ(names.size(), 14u)
        << "the inputs, the eight files, their whole text, the date of their data and the two "
           "lock files, nothing left over";
    for (std::size_t i = 0; i < queries.size(); ++i) {
      EXPECT_EQ(Find(dir.path(), scratch.path(), queries[i]), newAnswers[i]) << round;
    }
  }
  std::printf("killed builds left the old set %d times, the new one %d times\n", sawOld, sawNew);
}

// SIGTERM or SIGINT at any moment of a build up to its commit ends it with exit 1, one message
// and the folder as it was; one that arrives later lets the commit finish.
TEST(CliProcess, ABuildInterruptedAnywhereEndsWithOneMessageAndTheFolderAsItWas) {
  TempDir timing;
  WriteInputs(timing.path(), 40);
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(RunCli({"build", "--dir", timing.path()}).status, 0);
  const auto span =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
          .count();
  std::mt19937 random(20261218);
  // From a moment after the program has set its handlers up.
  std::uniform_int_distribution<long> at(std::min(20000L, span / 4), span);
  const std::string stopped = Cp932ToUtf8(builder_text::kStopped) + "\n";
  int stops = 0;
  for (const int signal : {SIGTERM, SIGINT}) {
    for (int round = 0; round < 6; ++round) {
      SCOPED_TRACE(std::to_string(signal) + " round " + std::to_string(round));
      TempDir dir;
      WriteInputs(dir.path(), 1);
      ASSERT_EQ(RunCli({"build", "--dir", dir.path()}).status, 0);
      WriteInputs(dir.path(), 40);
      const auto before = SetAndLeftovers(dir.path());
      const Child child = Spawn({"build", "--dir", dir.path()});
      std::this_thread::sleep_for(std::chrono::microseconds(at(random)));
      ::kill(child.pid, signal);
      const ChildResult r = Wait(child);
      if (WIFSIGNALED(r.status)) {
        // Only before the run began (the program still starting, on a busy machine) or once it
        // is over, while the process leaves, does the signal take its course.
        const bool over = r.err.find(Cp932ToUtf8(builder_text::kDoneBoth)) != std::string::npos;
        EXPECT_TRUE(over || (r.err.empty() && SetAndLeftovers(dir.path()) == before))
            << "ended by the signal while it ran:\n"
            << r.err;
        continue;
      }
      if (WEXITSTATUS(r.status) == 0) continue;
      ++stops;
      EXPECT_EQ(WEXITSTATUS(r.status), 1);
      std::size_t told = 0;
      for (std::size_t p = r.err.find(stopped); p != std::string::npos;
           p = r.err.find(stopped, p + 1)) {
        ++told;
      }
      EXPECT_EQ(told, 1u) << r.err;
      EXPECT_EQ(SetAndLeftovers(dir.path()), before);
    }
  }
  EXPECT_GT(stops, 0);
}

// True once the child has ended, without collecting it.
bool Ended(const Child& child) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(child.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == child.pid;
}

std::vector<std::string> SetOf(const std::string& dir) {
  std::vector<std::string> out;
  for (const char* name : files::kIndexSet) out.push_back(ReadFile(dir + "/" + name));
  return out;
}

// Replaces ken_all.csv in one step, as a download or a copy tool that renames would.
void SwapKenAll(const std::string& dir, const std::string& from) {
  WriteFile(dir + "/ken_all.csv.part", ReadFile(from + "/ken_all.csv"));
  std::filesystem::rename(dir + "/ken_all.csv.part", dir + "/ken_all.csv");
}

TEST(CliProcess, TwoBuildsAndAReaderMeetOnlyWholeSets) {
  TempDir small, large, scratch;
  WriteInputs(small.path(), 1);
  WriteInputs(large.path(), 40);
  ASSERT_EQ(RunCli({"build", "--dir", small.path()}).status, 0);
  ASSERT_EQ(RunCli({"build", "--dir", large.path()}).status, 0);
  const std::vector<std::string> query = {"--json", "--code", "0"};
  const std::string smallAnswer = Find(small.path(), scratch.path(), query);
  const std::string largeAnswer = Find(large.path(), scratch.path(), query);
  ASSERT_NE(smallAnswer, largeAnswer);
  const std::string busy = Cp932ToUtf8(builder_text::kOtherRunActive);

  std::mt19937 random(20241215);
  std::uniform_int_distribution<int> delayMs(0, 150);
  int answers = 0;
  for (int round = 0; round < 6; ++round) {
    TempDir dir;
    WriteInputs(dir.path(), 1);
    ASSERT_EQ(RunCli({"build", "--dir", dir.path()}).status, 0);
    // Each build starts with the other input in place, the second while the first may be running.
    SwapKenAll(dir.path(), large.path());
    const Child first = Spawn({"build", "--dir", dir.path()});
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    SwapKenAll(dir.path(), small.path());
    const Child second = Spawn({"build", "--dir", dir.path()});
    do {
      const std::string answer = Find(dir.path(), scratch.path(), query);
      ++answers;
      const bool whole = answer == smallAnswer || answer == largeAnswer;
      const bool refused = answer.rfind("1\n", 0) == 0 && answer.size() > 2;
      EXPECT_TRUE(whole || refused) << "round " << round << ": " << answer;
    } while (!Ended(first) || !Ended(second));
    for (const Child& build : {first, second}) {
      const ChildResult r = Wait(build);
      ASSERT_TRUE(WIFEXITED(r.status)) << round;
      const bool completed = WEXITSTATUS(r.status) == 0;
      const bool waitedInVain = WEXITSTATUS(r.status) == 1 && r.err.find(busy) != std::string::npos;
      EXPECT_TRUE(completed || waitedInVain) << round << ":\n" << r.err;
    }
    const auto set = SetOf(dir.path());
    EXPECT_TRUE(set == SetOf(small.path()) || set == SetOf(large.path()))
        << "round " << round << ": files of two builds mixed";
  }
  std::printf("%d answers of the reader during the builds\n", answers);
}

TEST(CliProcess, ABuildKilledWhileHoldingTheLockHoldsUpNoLaterBuild) {
  TempDir ref, dir;
  WriteInputs(ref.path(), 40);
  ASSERT_EQ(RunCli({"build", "--dir", ref.path()}).status, 0);
  WriteInputs(dir.path(), 40);
  const Child killed = Spawn({"build", "--dir", dir.path()});
  // Until the child has its lock, a try takes it for an instant, which the child waits out.
  const std::string lockFile = dir.File(files::kBuildLock);
  while (
      FileLock::Acquire(lockFile, FileLock::Mode::Exclusive, std::chrono::milliseconds(0)).Held() &&
      !Ended(killed)) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ::kill(killed.pid, SIGKILL);
  Wait(killed);

  const ChildResult next = RunCli({"build", "--dir", dir.path()});
  EXPECT_EQ(WEXITSTATUS(next.status), 0) << next.err;
  EXPECT_EQ(next.err.find(Cp932ToUtf8(builder_text::kWaitingForOtherRun)), std::string::npos)
      << "the killed build's lock went with it";
  EXPECT_EQ(SetOf(dir.path()), SetOf(ref.path()));
}

TEST(CliProcess, ABuildThatCannotStartForAnotherExitsOneAndChangesNothing) {
  TempDir dir;
  WriteInputs(dir.path(), 1);
  ASSERT_EQ(RunCli({"build", "--dir", dir.path()}).status, 0);
  WriteInputs(dir.path(), 3);
  const auto before = SetAndLeftovers(dir.path());
  const FileLock other = FileLock::Acquire(dir.File(files::kBuildLock), FileLock::Mode::Exclusive,
                                           std::chrono::milliseconds(0));
  ASSERT_TRUE(other.Held());
  // The whole wait of the command line, ten seconds.
  const ChildResult r = RunCli({"build", "--dir", dir.path()});
  EXPECT_EQ(WEXITSTATUS(r.status), 1);
  EXPECT_NE(r.err.find(Cp932ToUtf8(builder_text::kWaitingForOtherRun) + "\n"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find(Cp932ToUtf8(builder_text::kOtherRunActive) + "\n"), std::string::npos)
      << r.err;
  EXPECT_EQ(SetAndLeftovers(dir.path()), before);
}

TEST(CliProcess, TheProgramPrintsWhatTheCommandWritesWhateverItsSize) {
  // The program holds its output back and writes it at the end: nothing may be lost, doubled or
  // reordered, in the rows, in the JSON built character by character, or in the messages.
  TempDir dir, scratch;
  WriteInputs(dir.path(), 1);
  ASSERT_EQ(RunCli({"build", "--dir", dir.path()}).status, 0);
  const std::vector<std::vector<std::string>> queries = {
      {},
      {"--code", "0"},
      {"--json", "--code", "0"},
      {"--data", "青森県青森市"},
      {"--code", "999"},
      {"--bad"},
  };
  for (const auto& q : queries) {
    std::vector<std::string> args = {"find", "--dir", dir.path()};
    args.insert(args.end(), q.begin(), q.end());
    std::ostringstream out, err;
    const int code = RunPomaretCli(args, out, err);
    EXPECT_EQ(Find(dir.path(), scratch.path(), q),
              std::to_string(code) + "\n" + out.str() + err.str())
        << q.size();
  }
  // Messages leave as they come, the last included.
  const ChildResult built = RunCli({"build", "--dir", dir.path()});
  EXPECT_EQ(built.err.substr(built.err.size() - Cp932ToUtf8(builder_text::kDoneBoth).size() - 1),
            Cp932ToUtf8(builder_text::kDoneBoth) + "\n");
}

}  // namespace
}  // namespace pomaret::test
