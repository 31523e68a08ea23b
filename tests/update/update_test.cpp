// The update against a server on 127.0.0.1 that the test runs: a good download puts the new CSV
// files and set in place; every failure leaves the folder exactly as it was, with one message.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "builder/builder_texts.h"
#include "support/real_data.h"
#include "support/zip_fixture.h"
#include "update/update_fixture.h"
#include "update/update_texts.h"
#include "update/zip_member.h"

namespace pomaret::test {
namespace {

namespace u = update_text;
using Mode = HttpTestServer::Mode;

// Each test gets its own HTTP server, which SetUp fills with the sample files as archives; Urls
// builds addresses on it, by default to those two.
class UpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServePublishedArchives(server, Sample("ken_all.csv"), Sample("jigyosyo.csv"));
  }
  UpdateUrls Urls(const std::string& kenAll = "/ken_all.zip",
                  const std::string& jigyosyo = "/jigyosyo.zip") const {
    return {server.Url(kenAll), server.Url(jigyosyo)};
  }
  HttpTestServer server;
};

TEST_F(UpdateTest, AGoodDownloadPutsTheCsvFilesAndTheNewSetInPlace) {
  // The reference folder is built straight from the full sample, and the updated older folder must
  // end with the same set byte for byte.
  TempDir dir, reference;
  PrepareOldFolder(dir);
  WriteFile(reference.File("ken_all.csv"), Sample("ken_all.csv"));
  WriteFile(reference.File("jigyosyo.csv"), Sample("jigyosyo.csv"));
  ASSERT_EQ(Build(reference.path()).outcome, BuildOutcome::Completed);

  TestUpdateObserver observer;
  ASSERT_TRUE(Update(dir.path(), Urls(), observer)) << ::testing::PrintToString(observer.failures);
  EXPECT_TRUE(observer.failures.empty());
  EXPECT_EQ(SetBytes(dir.path()), SetBytes(reference.path()));
  // The folder's own spelling is replaced, not joined by a second copy.
  EXPECT_EQ(ReadFile(dir.File("KEN_ALL.CSV")), Sample("ken_all.csv"));
  EXPECT_FALSE(FileExists(dir.File("ken_all.csv")));
  EXPECT_EQ(ReadFile(dir.File("jigyosyo.csv")), Sample("jigyosyo.csv"));
  // Any name starting with a dot counts as something the update left behind.
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_NE(e.path().filename().string()[0], '.') << "left behind: " << e.path();
  }
  ASSERT_FALSE(observer.progress.empty());
  // The offices archive is reported last, and its final report has received equal to total.
  EXPECT_EQ(observer.progress.back().archive, "jigyosyo.zip");
  EXPECT_EQ(observer.progress.back().received, observer.progress.back().total);
  EXPECT_EQ(observer.builder.Messages().back(), builder_text::kDoneBoth);
}

// Each case starts from a fresh older folder and must return false with exactly one failure text.
// It must start no build and leave the folder's snapshot unchanged.
TEST_F(UpdateTest, EveryFailureLeavesTheFolderAsItWasWithOneMessage) {
  // One archive is served in several broken ways; `archive.size() / 2` cuts it in the middle, so
  // the archive lacks its end.
  const std::string archive = ZippedFile("KEN_ALL.CSV", Sample("ken_all.csv"));
  server.Serve("/cut.zip", {200, archive, Mode::CutShort});
  server.Serve("/half.zip", {200, archive.substr(0, archive.size() / 2)});
  server.Serve("/stall.zip", {200, archive, Mode::Stall});
  server.Serve("/chunked.zip", {200, archive, Mode::ChunkedStall});
  server.Serve("/trickle.zip", {200, archive, Mode::Trickle});
  server.Serve("/foreign.zip", {200, ZippedFile("readme.txt", "not postal data")});
  server.Serve("/offices.zip", {200, ZippedFile("JIGYOSYO.CSV", Sample("jigyosyo.csv"))});
  server.Serve("/page.zip", {200, "<!DOCTYPE html><html>moved</html>", Mode::Whole, "text/html"});
  server.Serve("/gone.zip", {503, "<html>busy</html>", Mode::Whole, "text/html"});
  // The member holds kMaxMemberBytes + 1 zero bytes, one byte over the limit, so the case shows
  // exactly where the limit falls.
  server.Serve("/bomb.zip", {200, [] {
                               TempDir d;
                               WriteZeroZip(d.File("b.zip"), "KEN_ALL.CSV", kMaxMemberBytes + 1);
                               return ReadFile(d.File("b.zip"));
                             }()});

  struct Case {
    const char* name;
    UpdateUrls urls;
    std::string message;
    bool cancel = false;
    int stallSeconds =
        30;  // short only where the stall is the point, so a busy machine is no stall
    std::string cause = {};  // said in the message before the network library's text
    // Fields after `message` are filled by position: cancel, stallSeconds, cause, pace.
    DownloadPace pace = {};
  };
  const DownloadPace floorRate{100, 2, 0};  // 100 bytes a second over 2 seconds, no total limit
  // Only the third field, the total limit, is set, with no floor rate.
  const DownloadPace totalLimit{0, 0, 2};
  const Case cases[] = {
      {"404", Urls("/missing.zip"), u::kHttpError},
      {"503 on the second file", Urls("/ken_all.zip", "/gone.zip"), u::kHttpError},
      {"cut short by the server", Urls("/cut.zip"), u::kNetwork, false, 30, u::kCutShort},
      {"no server",
       {"http://127.0.0.1:1/ken_all.zip", server.Url("/jigyosyo.zip")},
       u::kNetwork,
       false,
       30,
       u::kNoConnection},
      {"a truncated archive", Urls("/half.zip"), u::kDamaged},
      {"a stalled server", Urls("/stall.zip"), u::StalledText(1), false, 1},
      {"a chunked body that stops", Urls("/chunked.zip"), u::StalledText(1), false, 1},
      {"a trickle below the floor rate",
       Urls("/trickle.zip"),
       u::TooSlowText(100, 2),
       false,
       30,
       {},
       floorRate},
      {"a trickle past the total limit",
       Urls("/trickle.zip"),
       u::TooLongText(2),
       false,
       30,
       {},
       totalLimit},
      {"a foreign archive", Urls("/foreign.zip"), u::kNoMember},
      {"the other file's archive", Urls("/offices.zip"), u::kNoMember},
      {"HTML with status 200", Urls("/page.zip"), u::NotZipText("HTML")},
      {"a zip bomb", Urls("/bomb.zip"), u::kTooLarge},
      {"not http", {"ftp://127.0.0.1/ken_all.zip", server.Url("/jigyosyo.zip")}, u::kNotHttp},
      {"a local file", {server.Url("/ken_all.zip"), "file:///etc/passwd"}, u::kNotHttp},
      {"cancelled", Urls(), u::kCancelled, true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    PrepareOldFolder(dir);
    const auto before = Snapshot(dir.path());
    TestUpdateObserver observer;
    observer.cancelAfterProgress = c.cancel;
    EXPECT_FALSE(Update(dir.path(), c.urls, observer, c.stallSeconds, c.pace)) << c.name;
    // ASSERT, not EXPECT, because the next line reads failures[0].
    ASSERT_EQ(observer.failures.size(), 1u) << c.name;
    EXPECT_EQ(observer.failures[0].substr(0, c.message.size()), c.message)
        << c.name << ": " << Cp932ToUtf8(observer.failures[0]);
    // An empty cause is found in any string, so only cases that set one check it.
    EXPECT_NE(observer.failures[0].find(c.cause), std::string::npos) << c.name;
    EXPECT_TRUE(observer.builder.Messages().empty()) << c.name << ": no build was started";
    EXPECT_EQ(Snapshot(dir.path()), before) << c.name;
  }
}

TEST_F(UpdateTest, ARedirectToAnotherSchemeNamesBothAddresses) {
  // The 302 points at a file: address, and the failure must name that target first and then the
  // address that redirected.
  server.Serve("/moved.zip", {302, "", Mode::Whole, "text/html", "file:///etc/passwd"});
  TempDir dir;
  PrepareOldFolder(dir);
  const auto before = Snapshot(dir.path());
  TestUpdateObserver observer;
  EXPECT_FALSE(Update(dir.path(), Urls("/moved.zip"), observer));
  ASSERT_EQ(observer.failures.size(), 1u);
  EXPECT_EQ(observer.failures[0], u::kRedirectNotHttp + "file:///etc/passwd" + u::kRedirectedBy +
                                      server.Url("/moved.zip"))
      << Cp932ToUtf8(observer.failures[0]);
  EXPECT_EQ(Snapshot(dir.path()), before);
}

// With the published-data check, too few town areas stop the build. One line of junk counts 1 and
// the sample counts 97, each measured against minTownAreas. The same download with the check
// disabled then succeeds on the same folder.
TEST_F(UpdateTest, DataNotShapedLikeThePublishedFilesKeepsTheFolderUnlessForced) {
  server.Serve("/junk.zip", {200, ZippedFile("KEN_ALL.CSV", "hello,world\r\n")});
  const struct {
    const char* what;
    const char* kenAll;
    std::string message;
  } cases[] = {
      {"a line of junk", "/junk.zip",
       builder_text::FewTownAreas(1, PublishedDataCheck().minTownAreas)},
      {"a few lines of the published data", "/ken_all.zip",
       builder_text::FewTownAreas(97, PublishedDataCheck().minTownAreas)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    PrepareOldFolder(dir);
    const auto before = Snapshot(dir.path());
    TestUpdateObserver observer;
    EXPECT_FALSE(Update(dir.path(), Urls(c.kenAll), observer, 30, {}, PublishedDataCheck()));
    ASSERT_FALSE(observer.builder.Messages().empty());
    EXPECT_EQ(observer.builder.Messages().back(), c.message)
        << Cp932ToUtf8(observer.builder.Messages().back());
    EXPECT_EQ(Snapshot(dir.path()), before);

    // Only `enabled` changes, so any difference in outcome comes from the check alone.
    BuildCheck forced = PublishedDataCheck();
    forced.enabled = false;
    TestUpdateObserver forcedObserver;
    EXPECT_TRUE(Update(dir.path(), Urls(c.kenAll), forcedObserver, 30, {}, forced));
  }
}

// A file-size limit stands for a full disk: the write fails with EFBIG as it would with ENOSPC.
TEST_F(UpdateTest, AFullDiskLeavesTheFolderAsItWas) {
  // Two hundred copies of the sample zip to between 4096 and 200000 bytes. The first limit stops
  // the download's own write; the second lets the archive through and stops the larger unpacked
  // CSV.
  std::string big;
  for (int i = 0; i < 200; ++i) big += Sample("ken_all.csv");
  const std::string bigZip = ZippedFile("KEN_ALL.CSV", big);
  ASSERT_GT(bigZip.size(), 4096u);
  ASSERT_LT(bigZip.size(), 200000u);
  server.Serve("/big.zip", {200, bigZip});
  for (const rlim_t limit : {rlim_t{4096}, rlim_t{200000}}) {  // the download; the unpacked CSV
    TempDir dir;
    PrepareOldFolder(dir);
    const auto before = Snapshot(dir.path());
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // The limit is set in a child process so the test runner keeps its own. SIGXFSZ is ignored so
    // that an over-limit write fails with EFBIG instead of killing the child.
    const pid_t pid = ::fork();
    if (pid == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit rl{limit, limit};
      ::setrlimit(RLIMIT_FSIZE, &rl);
      TestUpdateObserver observer;
      const bool ok = Update(dir.path(), Urls("/big.zip"), observer);
      // The first failure text goes through the pipe. The exit code is 0 on success, 1 with
      // exactly one failure and 2 otherwise, and the parent expects 1.
      const std::string first = observer.failures.empty() ? "" : observer.failures[0];
      (void)!::write(pipeFds[1], first.data(), first.size());
      ::_exit(ok ? 0 : observer.failures.size() == 1 ? 1 : 2);
    }
    ::close(pipeFds[1]);
    std::string message;
    char buf[512];
    // The parent closed its write end first, so the read sees end of file once the child exits.
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) message.append(buf, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal is not a normal exit and fails here before its code is read.
    ASSERT_TRUE(WIFEXITED(status)) << limit;
    EXPECT_EQ(WEXITSTATUS(status), 1) << limit;
    EXPECT_EQ(message.substr(0, u::kWriteFailed.size()), u::kWriteFailed)
        << limit << ": " << Cp932ToUtf8(message);
    EXPECT_EQ(Snapshot(dir.path()), before) << limit;
  }
}

TEST(UpdateRealData, ThePublishedArchivesFromALocalServerBuildTheWholeSet) {
  const std::string data = RealDataDir();
  // Skipped unless RealDataDir finds the published archives. The record count and CSV size below
  // are fixed for that data.
  if (data.empty()) GTEST_SKIP() << "skipped: the published data is absent";
  HttpTestServer server;
  server.Serve("/ken_all.zip", {200, ReadFile(data + "/ken_all.zip")});
  server.Serve("/jigyosyo.zip", {200, ReadFile(data + "/jigyosyo.zip")});
  TempDir dir;
  TestUpdateObserver observer;
  ASSERT_TRUE(
      Update(dir.path(), {server.Url("/ken_all.zip"), server.Url("/jigyosyo.zip")}, observer));
  EXPECT_EQ(ReadRecords<Kobetu_Rec>(dir.File(files::kKobetu)).size(), 147241u);
  EXPECT_EQ(std::filesystem::file_size(dir.File("ken_all.csv")), 12371402u);
}

}  // namespace
}  // namespace pomaret::test
