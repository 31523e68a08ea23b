// The update as one transaction, driven step by step: a child process runs an update whose file
// system stops it at a chosen step (killed there, or held there while another update tries the
// folder), and the folder must then hold the old set with the old CSV files or the new set with
// the new ones, never a mix, and nothing a killed run left once the next run has been.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "builder/builder_texts.h"
#include "builder/index_set_files.h"
#include "index/index_readers.h"
#include "index/published_files.h"
#include "support/fault_file_system.h"
#include "support/index_fixture.h"
#include "support/recording_sink.h"
#include "update/update_fixture.h"

namespace pomaret::test {
namespace {

// Calls `step` before each change it passes on to the real disk, with what the change is.
class SteppedFileSystem final : public FileSystem {
 public:
  std::function<void(const std::string& what)> step;

  std::unique_ptr<TFileStream> OpenRead(const std::string& path) override {
    return real().OpenRead(path);
  }
  std::unique_ptr<TFileStream> Create(const std::string& path) override {
    Step("create " + Name(path));
    return real().Create(path);
  }
  bool Exists(const std::string& path) override { return real().Exists(path); }
  bool Remove(const std::string& path) override {
    if (!real().Exists(path)) return false;
    Step("remove " + Name(path));
    return real().Remove(path);
  }
  bool Rename(const std::string& from, const std::string& to) override {
    Step("rename " + Name(from) + " " + Name(to));
    return real().Rename(from, to);
  }
  bool SyncFile(const std::string& path) override {
    Step("sync " + Name(path));
    return real().SyncFile(path);
  }
  bool SyncDir(const std::string& dir) override {
    Step("sync .");
    return real().SyncDir(dir);
  }
  std::string FindCaseInsensitive(const std::string& dir, const std::string& name) override {
    return real().FindCaseInsensitive(dir, name);
  }
  std::string CurrentDirectory() override { return real().CurrentDirectory(); }

 private:
  static FileSystem& real() { return FileSystem::Default(); }
  static std::string Name(const std::string& path) {
    return std::filesystem::path(path).filename().string();
  }
  void Step(const std::string& what) {
    if (step) step(what);
  }
};

bool RunSteppedUpdate(const std::string& dir, const UpdateUrls& urls, SteppedFileSystem& fs,
                      std::chrono::milliseconds lockWait = kBuildLockWait) {
  MemoryRegistryFactory registry;
  registry.CreateSettingsKey();
  TestUpdateObserver observer;
  UpdateRequest request{dir, urls};
  request.lockWait = lockWait;
  request.check = FolderDataCheck();
  return RunUpdate(fs, registry, observer, request);
}

struct FolderState {
  std::vector<std::string> set;
  std::string kenAll, jigyosyo;
  bool operator==(const FolderState&) const = default;
};

FolderState StateOf(const std::string& dir) {
  const auto read = [&](const char* name) {
    const std::string found = FileSystem::Default().FindCaseInsensitive(dir, name);
    return found.empty() ? std::string("<missing>") : ReadFile(dir + "/" + found);
  };
  return {SetBytes(dir), read("ken_all.csv"), read("jigyosyo.csv")};
}

// Names a finished run must not leave: everything but the inputs, the set and the lock files.
std::vector<std::string> Leftovers(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    bool kept = name == "KEN_ALL.CSV" || name == "jigyosyo.csv" || name == files::kBuildLock ||
                name == files::kReplaceLock;
    for (const char* f : files::kBuiltFiles) kept = kept || name == f;
    if (!kept) out.push_back(name);
  }
  return out;
}

class UpdateTransactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServePublishedArchives(server, Sample("ken_all.csv"), Sample("jigyosyo.csv"));
    urls = {server.Url("/ken_all.zip"), server.Url("/jigyosyo.zip")};
    PrepareOldFolder(oldDir);
    oldState = StateOf(oldDir.path());
    // The steps of a whole update, and what it leaves.
    TempDir newDir;
    PrepareOldFolder(newDir);
    SteppedFileSystem fs;
    fs.step = [&](const std::string& what) { steps.push_back(what); };
    ASSERT_TRUE(RunSteppedUpdate(newDir.path(), urls, fs));
    newState = StateOf(newDir.path());
    ASSERT_NE(newState, oldState);
  }

  // Copies the old folder into `dir`.
  void Prepare(const TempDir& dir) const {
    for (const auto& e : std::filesystem::directory_iterator(oldDir.path())) {
      std::filesystem::copy_file(e.path(), dir.File(e.path().filename().string()));
    }
  }

  HttpTestServer server;
  UpdateUrls urls;
  TempDir oldDir;
  FolderState oldState, newState;
  std::vector<std::string> steps;
};

TEST_F(UpdateTransactionTest, AnUpdateKilledAtAnyStepLeavesTheOldOrTheNewDataWhole) {
  ASSERT_GT(steps.size(), 20u);
  int sawOld = 0, sawNew = 0;
  for (std::size_t at = 0; at < steps.size(); ++at) {
    TempDir dir;
    Prepare(dir);
    const pid_t pid = ::fork();
    if (pid == 0) {
      std::size_t n = 0;
      SteppedFileSystem fs;
      fs.step = [&](const std::string&) {
        if (n++ == at) ::_exit(9);
      };
      RunSteppedUpdate(dir.path(), urls, fs);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << "killed at " << steps[at];

    // The next program is a reader: what it opens and what the folder holds after it are one
    // download's, with nothing of the killed run left.
    MemoryRegistryFactory registry;
    PointSettingsAt(registry, dir.path());
    RecordingSink sink;
    IndexReaders reader(registry, sink);
    reader.Sub_OpenSyori();
    EXPECT_TRUE(reader.IndexSetOpen()) << "killed at " << steps[at];
    const FolderState state = StateOf(dir.path());
    EXPECT_TRUE(state == oldState || state == newState) << "killed at " << steps[at];
    EXPECT_EQ(reader.KobetuReader.FileSize, static_cast<std::int64_t>(state.set[2].size()))
        << "killed at " << steps[at];
    sawOld += state == oldState;
    sawNew += state == newState;
    EXPECT_TRUE(Leftovers(dir.path()).empty())
        << "killed at " << steps[at] << ": " << ::testing::PrintToString(Leftovers(dir.path()));
    // And the next run after it finds nothing to finish.
    ASSERT_TRUE(RecoverIndexSet(FileSystem::Default(), dir.path(), std::chrono::seconds(1)));
    EXPECT_EQ(StateOf(dir.path()), state) << "killed at " << steps[at];
  }
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0) << "a kill after the marker finishes the commit";
}

TEST_F(UpdateTransactionTest, AnInterruptWhileBuildingEndsWithOneMessageAndTheFolderAsItWas) {
  TempDir dir;
  Prepare(dir);
  TestUpdateObserver observer;
  observer.stopWhileBuilding = true;
  EXPECT_FALSE(Update(dir.path(), urls, observer));
  EXPECT_EQ(StateOf(dir.path()), oldState);
  EXPECT_TRUE(Leftovers(dir.path()).empty()) << ::testing::PrintToString(Leftovers(dir.path()));
  const auto messages = observer.builder.Messages();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), builder_text::kStopped), 1);
  EXPECT_TRUE(observer.failures.empty()) << "the build's message is the one";
}

TEST_F(UpdateTransactionTest, ASecondUpdateWhileTheFirstIsAtAnyStepChangesNothing) {
  for (std::size_t at = 0; at < steps.size(); ++at) {
    TempDir dir;
    Prepare(dir);
    int held[2], go[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      std::size_t n = 0;
      SteppedFileSystem fs;
      fs.step = [&](const std::string&) {
        if (n++ != at) return;
        char c = 0;
        (void)!::write(held[1], &c, 1);
        (void)!::read(go[0], &c, 1);
      };
      ::_exit(RunSteppedUpdate(dir.path(), urls, fs) ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(::read(held[0], &c, 1), 1);
    // The first goes on writing on its other threads, so its files are no measure; the second
    // must give up before it fetches or touches anything.
    const int requests = server.Requests();
    SteppedFileSystem second;
    std::vector<std::string> secondSteps;
    second.step = [&](const std::string& what) { secondSteps.push_back(what); };
    EXPECT_FALSE(RunSteppedUpdate(dir.path(), urls, second, std::chrono::milliseconds(50)))
        << "while the first is at " << steps[at];
    EXPECT_EQ(server.Requests(), requests) << "while the first is at " << steps[at];
    EXPECT_TRUE(secondSteps.empty())
        << "while the first is at " << steps[at] << ": " << ::testing::PrintToString(secondSteps);
    ASSERT_EQ(::write(go[1], &c, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    for (int fd : {held[0], held[1], go[0], go[1]}) ::close(fd);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << steps[at];
    EXPECT_EQ(StateOf(dir.path()), newState) << "the first finished after a wait at " << steps[at];
  }
}

TEST_F(UpdateTransactionTest, TheCsvFilesAreOnDiskBeforeTheCommitNamesThem) {
  TempDir dir;
  Prepare(dir);
  FaultFileSystem logged;
  TestUpdateObserver observer;
  ASSERT_TRUE(Update(dir.path(), urls, observer, 30, {}, FolderDataCheck(), logged));
  const auto at = [&](const std::string& entry) {
    return std::find(logged.log.begin(), logged.log.end(), entry) - logged.log.begin();
  };
  for (const char* staged : {kKenAllFile.staged, kJigyosyoFile.staged}) {
    EXPECT_LT(at(std::string("sync ") + staged), at("rename index-set.commit.new")) << staged;
  }

  // A sync that fails keeps the old data whole.
  TempDir failing;
  Prepare(failing);
  FaultFileSystem fs;
  fs.failSync[kJigyosyoFile.staged] = true;
  TestUpdateObserver failed;
  EXPECT_FALSE(Update(failing.path(), urls, failed, 30, {}, FolderDataCheck(), fs));
  EXPECT_EQ(StateOf(failing.path()), oldState);
  EXPECT_TRUE(Leftovers(failing.path()).empty())
      << ::testing::PrintToString(Leftovers(failing.path()));
}

}  // namespace
}  // namespace pomaret::test
