// A data folder that holds more than it should: links where the run writes its files, a FIFO where
// it reads, input that is no postal data or far longer than any published file. The run writes
// nothing outside the folder, never blocks, and keeps the folder's set when it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "builder/builder_fixture.h"
#include "builder/builder_texts.h"
#include "index/published_files.h"

namespace pomaret::test {
namespace {

namespace t = builder_text;

std::string Towns() {
  return KenLine("01101", "0600042", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼ", "ｵｵﾄﾞｵﾘﾆｼ", "北海道", "札幌市",
                 "大通西") +
         KenLine("02201", "0300000", "ｱｵﾓﾘｹﾝ", "ｱｵﾓﾘｼ", "ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ", "青森県", "青森市",
                 "以下に掲載がない場合");
}

TEST(HostileFolder, LinksWhereTheRunWritesAreReplacedNeverFollowed) {
  const char* names[] = {"work.uda", "todofuk.uda.new", "kobetu.uda.new", "postal-date.txt.new",
                         "index-set.commit.new"};
  for (const char* name : names) {
    for (const bool emptyMarker : {false, true}) {  // an empty marker: a killed older build
      SCOPED_TRACE(std::string(name) + (emptyMarker ? " with an empty marker" : ""));
      TempDir dir, outside;
      WriteFile(dir.File("ken_all.csv"), Towns());
      WriteFile(outside.File("target"), "outside");
      ASSERT_EQ(::symlink(outside.File("target").c_str(), dir.File(name).c_str()), 0);
      if (emptyMarker) WriteFile(dir.File(files::kCommitMarker), "");
      EXPECT_EQ(Build(dir.path()).outcome, BuildOutcome::Completed);
      EXPECT_EQ(ReadFile(outside.File("target")), "outside");
      EXPECT_FALSE(FileExists(dir.File(files::kCommitMarker)));
    }
  }
}

TEST(HostileFolder, DanglingLinksAtTheLocksAndTheMarkerCreateNothingAtTheirTarget) {
  const struct {
    const char* name;
    BuildOutcome outcome;
  } cases[] = {
      {files::kBuildLock, BuildOutcome::Refused},       // no lock to be had: nothing is done
      {files::kReplaceLock, BuildOutcome::Failed},      // the commit cannot lock out readers
      {files::kCommitMarker, BuildOutcome::Completed},  // replaced by the commit's own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir, outside;
    WriteFile(dir.File("ken_all.csv"), Towns());
    ASSERT_EQ(::symlink(outside.File("made").c_str(), dir.File(c.name).c_str()), 0);
    EXPECT_EQ(Build(dir.path()).outcome, c.outcome);
    EXPECT_FALSE(std::filesystem::exists(outside.File("made")));
  }
}

TEST(HostileFolder, AFifoAsInputIsRefusedAtOnce) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("ken_all.csv").c_str(), 0644), 0);
  const BuildResult r = Build(dir.path());  // would block for ever in open
  EXPECT_EQ(r.outcome, BuildOutcome::Failed);
  EXPECT_EQ(r.observer.Messages().back(), t::kOpenKenAll);
}

TEST(HostileFolder, InputThatIsNoPostalDataKeepsTheSetUnlessForced) {
  const std::string empties(kMaxEmptyLines + 1, '\n');
  const struct {
    const char* what;
    std::string kenAll;
    std::string message;
  } cases[] = {
      {"no field of a town area", "hello,world\r\n", t::UnreadableTownAreas(1, 1)},
      {"mostly lines without codes", Towns() + "a\r\nb\r\nc\r\n", t::UnreadableTownAreas(3, 5)},
      {"empty lines past the limit", Towns() + empties,
       t::TooManyEmptyLines(kKenAllFile.csv, kMaxEmptyLines)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir.File("ken_all.csv"), Towns());
    ASSERT_EQ(Build(dir.path()).outcome, BuildOutcome::Completed);
    const auto good = SetBytes(dir.path());
    WriteFile(dir.File("ken_all.csv"), c.kenAll);
    const BuildResult r = Build(dir.path());
    EXPECT_EQ(r.outcome, BuildOutcome::Failed);
    EXPECT_EQ(r.observer.Messages().back(), c.message) << Cp932ToUtf8(r.observer.Messages().back());
    EXPECT_EQ(SetBytes(dir.path()), good);
    EXPECT_FALSE(FileExists(dir.File(files::kWork)));

    MemoryRegistryFactory registry;
    registry.CreateSettingsKey();
    RecordingObserver observer;
    IndexBuilderRun forced(FileSystem::Default(), registry, observer, dir.path());
    BuildCheck check = FolderDataCheck();
    check.enabled = false;
    forced.SetCheck(check);
    const BuildOutcome outcome = forced.Run();
    // The bound on empty lines holds even then: it keeps the disk, not the data's shape.
    if (c.message == t::TooManyEmptyLines(kKenAllFile.csv, kMaxEmptyLines)) {
      EXPECT_EQ(outcome, BuildOutcome::Failed);
    } else {
      EXPECT_EQ(outcome, BuildOutcome::Completed);
    }
  }
}

TEST(ReadTally, PublishedShapeNeedsEveryPrefectureAndOfficesOfKnownMunicipalities) {
  const auto line = [](int pref) {
    char code[16];
    std::snprintf(code, sizeof code, "%02d101", pref);
    return KenLine(code, "0600042", "ｱ", "ｲ", "ｳ", "県", "市", "町");
  };
  const auto tally = [&](int prefectures, int perPrefecture, int offices, int unknown) {
    ReadTally t;
    for (int p = 1; p <= prefectures; ++p) {
      const std::string text = line(p);
      for (int i = 0; i < perPrefecture; ++i) t.CountTownArea(SplitCsvLine(text));
    }
    for (int i = 0; i < offices; ++i) t.CountOffice(i >= unknown);
    return t;
  };
  const BuildCheck published = PublishedDataCheck();
  EXPECT_EQ(tally(47, 500, 1000, 10).Failure(published), "");
  EXPECT_EQ(tally(47, 400, 0, 0).Failure(published), t::FewTownAreas(18800, 20000));
  EXPECT_EQ(tally(46, 500, 0, 0).Failure(published), t::MissingPrefectures(46));
  EXPECT_EQ(tally(47, 500, 1000, 11).Failure(published), t::UnknownMunicipalities(11, 1000));
  EXPECT_EQ(tally(1, 1, 5, 5).Failure(FolderDataCheck()), "") << "a folder's own small data";
}

}  // namespace
}  // namespace pomaret::test
