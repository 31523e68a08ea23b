/*
 * Tests whole builds of the index set from small CSV inputs in temporary folders: the order of
 * phases and messages, the records and their links, the order of each index, and missing or empty
 * inputs. Many tests check that a failure, a stop or a busy lock leaves the previous set byte for
 * byte as it was, with no temporaries. They use a file system that fails chosen operations and
 * logs syncs and renames. Others cover a commit cut short between its renames, its completion by
 * the next run, and the build lock shared with other runs and with callers.
 */
#include "builder/builder_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "builder/build_lock.h"
#include "builder/builder_texts.h"
#include "builder/index_set_files.h"
#include "builder_fixture.h"
#include "index/index_readers.h"
#include "support/fault_file_system.h"
#include "support/index_fixture.h"
#include "support/recording_sink.h"

namespace pomaret::test {

// Lists names in the folder that are neither an input, a lock file nor a built file; an empty
// result means a run left nothing behind. Inputs are recognized only in lower case, so the test
// that writes upper-case names does not call it.
std::vector<std::string> Leftovers(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    // The lock files stay for good.
    const bool input = name == "ken_all.csv" || name == "jigyosyo.csv" ||
                       name == files::kBuildLock || name == files::kReplaceLock;
    const bool setFile =
        std::find_if(std::begin(files::kBuiltFiles), std::end(files::kBuiltFiles),
                     [&](const char* f) { return name == f; }) != std::end(files::kBuiltFiles);
    if (!input && !setFile) out.push_back(name);
  }
  return out;
}

namespace {

namespace t = builder_text;
using Kind = RecordingObserver::Kind;

// Two prefectures, three municipalities (01101 comes back after 01102), a shared postal code.
std::string KenAll() {
  // Entries 1 to 5 in this order, giving municipality records 01101, 01102, 01101, 02201 and two
  // prefecture records; 0600042 appears in entries 2 and 3.
  return KenLine("01101", "0600000", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼ", "ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ", "北海道", "札幌市",
                 "以下に掲載がない場合") +
         KenLine("01101", "0600042", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼ", "ｵｵﾄﾞｵﾘﾆｼ", "北海道", "札幌市",
                 "大通西") +
         KenLine("01102", "0600042", "ﾎｯｶｲﾄﾞｳ", "ｷﾀｸ", "ﾎﾝﾁｮｳ", "北海道", "北区", "本町") +
         KenLine("01101", "0600001", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼ", "ｷﾀ1ｼﾞｮｳ", "北海道", "札幌市", "北一条") +
         KenLine("02201", "0300000", "ｱｵﾓﾘｹﾝ", "ｱｵﾓﾘｼ", "ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ", "青森県", "青森市",
                 "以下に掲載がない場合");
}

// Entries 6 and 7, after the five town areas: 02201 finds municipality 4 and 01101 municipality 1.
std::string Jigyosyo() {
  return OfficeLine("02201", "ﾐﾎﾝｼﾖｳｼﾞ ｶﾌﾞｼｷｶﾞｲｼﾔ", "見本商事　株式会社", "本町", "１－２",
                    "0308790") +
         OfficeLine("01101", "(ｶﾌﾞ) ﾃｽﾄ", "株式会社　テスト", "大通西", "３丁目", "0608790");
}

// With `offices` false no jigyosyo.csv is written at all, not an empty one.
void WriteInputs(const TempDir& dir, bool offices = true) {
  WriteFile(dir.File("ken_all.csv"), KenAll());
  if (offices) WriteFile(dir.File("jigyosyo.csv"), Jigyosyo());
}

// The events are compared whole, so an added, missing or reordered phase fails the test. The
// registry must also hold the folder under CurrentDir.
TEST(BuilderRun, ACompleteRunShowsEveryPhaseInOrderAndLeavesOnlyTheSet) {
  TempDir dir;
  WriteInputs(dir);
  MemoryRegistryFactory registry;
  registry.CreateSettingsKey();
  const BuildResult r = Build(dir.path(), FileSystem::Default(), &registry);
  EXPECT_EQ(r.outcome, BuildOutcome::Completed);
  const std::vector<RecordingObserver::Event> expected = {
      {Kind::Message, t::kStart},
      {Kind::Enabled, "off"},
      {Kind::Status, t::kPhaseKenAll},
      {Kind::Status, t::kPhaseJigyosyo},
      {Kind::Status, t::kPhaseKobetu},
      {Kind::Status, t::kPhaseZyusyo},
      {Kind::Status, t::kPhaseZyusyoSakuin},
      {Kind::Status, t::kPhaseYomiSakuin},
      {Kind::Status, t::kPhaseKobetuMeiSakuin},
      {Kind::Status, t::kPhaseYubinBango},
      {Kind::Message, t::kDoneBoth},
      {Kind::Close, ""},
  };
  EXPECT_EQ(r.observer.events, expected);
  EXPECT_EQ(registry.Value("CurrentDir"), dir.path());
  EXPECT_TRUE(Leftovers(dir.path()).empty());
}

TEST(BuilderRun, RecordsLinkEntriesToTheirMunicipalitiesAndPrefectures) {
  TempDir dir;
  WriteInputs(dir);
  ASSERT_EQ(Build(dir.path()).outcome, BuildOutcome::Completed);

  const auto prefs = ReadRecords<Todoufuken_Rec>(dir.File(files::kTodoufuken));
  ASSERT_EQ(prefs.size(), 2u);
  EXPECT_EQ(prefs[1].RecNo.Get(), 2u);
  EXPECT_EQ(prefs[1].TodoufukenMei.Get(), Utf8ToCp932("青森県"));
  // Prefecture 2 starts at municipality 4 because the first three municipality records all belong
  // to prefecture 1.
  EXPECT_EQ(prefs[1].SichosonNo.Get(), 4u) << "its first municipality";

  // A code that comes back after another one opens a municipality record of its own.
  const auto cities = ReadRecords<Sichoson_Rec>(dir.File(files::kSichoson));
  std::vector<std::string> codes;
  for (const auto& c : cities) codes.push_back(c.SichosonCode.Get());
  EXPECT_EQ(codes, (std::vector<std::string>{"01101", "01102", "01101", "02201"}));

  const auto entries = ReadRecords<Kobetu_Rec>(dir.File(files::kKobetu));
  ASSERT_EQ(entries.size(), 7u);
  // Entry 4 returns to 01101 after 01102 and so belongs to the third municipality record; entries
  // 6 and 7 are the two offices.
  const std::uint32_t city[] = {1, 1, 2, 3, 4, 4, 1};  // the offices looked up by code
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].RecNo.Get(), i + 1);
    EXPECT_EQ(entries[i].SichosonNo.Get(), city[i]) << "entry " << i + 1;
    // Only the two offices carry the office flag.
    EXPECT_EQ(entries[i].JigyosyoFlag, i >= 5 ? 1 : 0);
  }
  EXPECT_EQ(entries[5].KobetuMei.Get(), Utf8ToCp932("見本商事　株式会社"));

  const auto offices = ReadRecords<Zyusyo_Rec>(dir.File(files::kZyusyo));
  ASSERT_EQ(offices.size(), 2u);
  // The first office address belongs to entry 6 and joins its town and block.
  EXPECT_EQ(offices[0].KobetuNo.Get(), 6u);
  EXPECT_EQ(offices[0].Zyusyo.Get(), Utf8ToCp932("本町１－２"));

  const auto names = ReadRecords<KobetuMeiSakuin_Rec>(dir.File(files::kKobetuMeiSakuin));
  const auto it =
      std::find_if(names.begin(), names.end(), [](const auto& r) { return r.KobetuNo.Get() == 6; });
  ASSERT_NE(it, names.end());
  EXPECT_EQ(it->KobetuMeiKey.Get(), Utf8ToCp932("見本商")) << "company word and space removed";
}

TEST(BuilderRun, OrderIndexesHoldEveryEntryOnceInKeyOrder) {
  TempDir dir;
  WriteInputs(dir);
  ASSERT_EQ(Build(dir.path()).outcome, BuildOutcome::Completed);
  const auto entries = ReadRecords<Kobetu_Rec>(dir.File(files::kKobetu));

  const auto codes = ReadRecords<YubinBango_Rec>(dir.File(files::kYubinBango));
  // Sorted by postal code: 0300000 (entry 5), 0308790 (6), 0600000 (1), 0600001 (4), 0600042 (2
  // and 3), 0608790 (7).
  std::vector<std::uint32_t> seen;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    EXPECT_EQ(codes[i].RecNo.Get(), i + 1);
    seen.push_back(codes[i].KobetuNo.Get());
  }
  // 0600042 is shared by municipality 1 (entry 2) and 2 (entry 3): the lower municipality first.
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{5, 6, 1, 4, 2, 3, 7}));

  const auto address = ReadRecords<ZyusyoSakuin_Rec>(dir.File(files::kZyusyoSakuin));
  seen.clear();
  for (const auto& r : address) seen.push_back(r.KobetuNo.Get());
  // Grouped by municipality: entries 1, 2 and 7 of municipality 1, then 3 of municipality 2, 4 of
  // municipality 3, and 5 and 6 of municipality 4.
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{1, 2, 7, 3, 4, 5, 6}));
  // Each address record carries the same municipality as the entry it points to.
  for (const auto& r : address)
    EXPECT_EQ(r.SichosonNo.Get(), entries[r.KobetuNo.Get() - 1].SichosonNo.Get());

  const auto readings = ReadRecords<YomiSakuin_Rec>(dir.File(files::kYomiSakuin));
  // Neighbouring readings never go down in byte order.
  for (std::size_t i = 1; i < readings.size(); ++i) {
    EXPECT_LE(CompareBytes(readings[i - 1].KobetuKana.View(), readings[i].KobetuKana.View()), 0);
  }
}

// Refused rather than Failed: the dialog stays open, the status says nothing was updated, and no
// file is made.
TEST(BuilderRun, WithoutKenAllNothingIsMadeAndTheButtonStaysUsable) {
  TempDir dir;
  WriteFile(dir.File("jigyosyo.csv"), Jigyosyo());
  MemoryRegistryFactory registry;
  registry.CreateSettingsKey();
  const BuildResult r = Build(dir.path(), FileSystem::Default(), &registry);
  EXPECT_EQ(r.outcome, BuildOutcome::Refused);
  EXPECT_EQ(r.observer.Messages(), (std::vector<std::string>{t::kStart, t::kNoKenAll}));
  EXPECT_EQ(r.observer.Statuses(), std::vector<std::string>{t::kNotUpdated});
  EXPECT_FALSE(r.observer.CloseRequested());
  EXPECT_EQ(registry.Value("CurrentDir"), dir.path()) << "recorded before the inputs are looked at";
  EXPECT_TRUE(Leftovers(dir.path()).empty());
}

// Upper-case names are still read: the two office addresses come from JIGYOSYO.CSV.
TEST(BuilderRun, InputNamesAreFoundInAnyCase) {
  TempDir dir;
  WriteFile(dir.File("KEN_ALL.CSV"), KenAll());
  WriteFile(dir.File("JIGYOSYO.CSV"), Jigyosyo());
  const BuildResult r = Build(dir.path());
  EXPECT_EQ(r.outcome, BuildOutcome::Completed);
  EXPECT_EQ(ReadRecords<Zyusyo_Rec>(dir.File(files::kZyusyo)).size(), 2u);
}

// Without jigyosyo.csv the address file is written empty, and the postal-code index holds only the
// five town areas.
TEST(BuilderRun, WithoutOfficesTheSetHoldsTownAreasOnly) {
  TempDir dir;
  WriteInputs(dir, false);
  const BuildResult r = Build(dir.path());
  EXPECT_EQ(r.outcome, BuildOutcome::Completed);
  EXPECT_EQ(r.observer.Messages(),
            (std::vector<std::string>{t::kStart, t::kNoJigyosyo, t::kDoneKenAllOnly}));
  EXPECT_EQ(ReadFile(dir.File(files::kZyusyo)), "");
  EXPECT_EQ(ReadRecords<YubinBango_Rec>(dir.File(files::kYubinBango)).size(), 5u);
}

// The missing key costs one message right after the start message, and the run does not create the
// key.
TEST(BuilderRun, AMissingSettingsKeyIsReportedAndTheBuildGoesOn) {
  TempDir dir;
  WriteInputs(dir);
  MemoryRegistryFactory registry;  // no settings key
  const BuildResult r = Build(dir.path(), FileSystem::Default(), &registry);
  EXPECT_EQ(r.outcome, BuildOutcome::Completed);
  EXPECT_EQ(r.observer.Messages()[1], t::kRegistryFailed);
  EXPECT_FALSE(registry.store.keys.count({RootKey::CurrentUser, kSettingsKey}));
}

// The second build finds an input with no lines and refuses it. Its last event re-enables the
// button, and the first build's set must survive unchanged.
TEST(BuilderRun, AKenAllWithoutLinesChangesNothing) {
  TempDir dir;
  WriteInputs(dir);
  ASSERT_EQ(Build(dir.path()).outcome, BuildOutcome::Completed);
  const auto before = SetBytes(dir.path());
  WriteFile(dir.File("ken_all.csv"), "");
  const BuildResult r = Build(dir.path());
  EXPECT_EQ(r.outcome, BuildOutcome::Refused);
  EXPECT_EQ(r.observer.Messages().back(), t::kEmptyKenAll);
  EXPECT_EQ(r.observer.Statuses().back(), t::kNotUpdated);
  EXPECT_EQ(r.observer.events.back(), (RecordingObserver::Event{Kind::Enabled, "on"}));
  EXPECT_EQ(SetBytes(dir.path()), before);
  EXPECT_TRUE(Leftovers(dir.path()).empty());
}

// Each case makes one file-system operation fail: creating, writing, reading, opening or syncing a
// named file, or syncing the folder. All cases run against the same folder, which works because
// each one must leave the set exactly as `good` holds it.
TEST(BuilderRun, AFailureAnywhereLeavesThePreviousSetAsItWas) {
  struct Case {
    const char* what;
    void (*arrange)(FaultFileSystem&);
    std::string message;
  } cases[] = {
      {"todofuk create", [](FaultFileSystem& f) { f.failCreate["todofuk.uda.new"] = true; },
       t::kCreateTodoufuken},
      {"sithyoso create", [](FaultFileSystem& f) { f.failCreate["sithyoso.uda.new"] = true; },
       t::kCreateSichoson},
      {"work create", [](FaultFileSystem& f) { f.failCreate["work.uda"] = true; }, t::kCreateWork},
      {"kobetu create", [](FaultFileSystem& f) { f.failCreate["kobetu.uda.new"] = true; },
       t::kCreateKobetu},
      {"jyusyo create", [](FaultFileSystem& f) { f.failCreate["jyusyo.uda.new"] = true; },
       t::kCreateZyusyo},
      {"jyu_sak create", [](FaultFileSystem& f) { f.failCreate["jyu_sak.uda.new"] = true; },
       t::kCreateZyusyoSakuin},
      {"yomi_sak create", [](FaultFileSystem& f) { f.failCreate["yomi_sak.uda.new"] = true; },
       t::kCreateYomiSakuin},
      {"kobe_sak create", [](FaultFileSystem& f) { f.failCreate["kobe_sak.uda.new"] = true; },
       t::kCreateKobetuMeiSakuin},
      {"ban_sak create", [](FaultFileSystem& f) { f.failCreate["ban_sak.uda.new"] = true; },
       t::kCreateYubinBango},
      {"todofuk write", [](FaultFileSystem& f) { f.failWriteAfter["todofuk.uda.new"] = 26; },
       t::kWriteTodoufuken},
      {"sithyoso write", [](FaultFileSystem& f) { f.failWriteAfter["sithyoso.uda.new"] = 60; },
       t::kWriteSichoson},
      {"work write", [](FaultFileSystem& f) { f.failWriteAfter["work.uda"] = 0; }, t::kWriteWork},
      {"kobetu write", [](FaultFileSystem& f) { f.failWriteAfter["kobetu.uda.new"] = 0; },
       t::kWriteKobetu},
      {"jyusyo write", [](FaultFileSystem& f) { f.failWriteAfter["jyusyo.uda.new"] = 0; },
       t::kWriteZyusyo},
      {"jyu_sak write", [](FaultFileSystem& f) { f.failWriteAfter["jyu_sak.uda.new"] = 0; },
       t::kWriteZyusyoSakuin},
      {"yomi_sak write", [](FaultFileSystem& f) { f.failWriteAfter["yomi_sak.uda.new"] = 0; },
       t::kWriteYomiSakuin},
      {"kobe_sak write", [](FaultFileSystem& f) { f.failWriteAfter["kobe_sak.uda.new"] = 0; },
       t::kWriteKobetuMeiSakuin},
      {"ban_sak write", [](FaultFileSystem& f) { f.failWriteAfter["ban_sak.uda.new"] = 0; },
       t::kWriteYubinBango},
      {"municipality read", [](FaultFileSystem& f) { f.failReadAfter["sithyoso.uda.new"] = 0; },
       t::kLookupRead1},
      {"ken_all read", [](FaultFileSystem& f) { f.failReadAfter["ken_all.csv"] = 100; },
       t::kReadKenAll},
      {"jigyosyo read", [](FaultFileSystem& f) { f.failReadAfter["jigyosyo.csv"] = 0; },
       t::kReadJigyosyo},
      {"ken_all open", [](FaultFileSystem& f) { f.failOpen["ken_all.csv"] = true; },
       t::kOpenKenAll},
      {"jigyosyo open", [](FaultFileSystem& f) { f.failOpen["jigyosyo.csv"] = true; },
       t::kOpenJigyosyo},
      {"todofuk sync", [](FaultFileSystem& f) { f.failSync["todofuk.uda.new"] = true; },
       t::kCommitFailed},
      {"ban_sak sync", [](FaultFileSystem& f) { f.failSync["ban_sak.uda.new"] = true; },
       t::kCommitFailed},
      {"early sync of todofuk",
       [](FaultFileSystem& f) { f.failStreamSync["todofuk.uda.new"] = true; }, t::kCommitFailed},
      {"early sync of ban_sak",
       [](FaultFileSystem& f) { f.failStreamSync["ban_sak.uda.new"] = true; }, t::kCommitFailed},
      {"marker create", [](FaultFileSystem& f) { f.failCreate["index-set.commit.new"] = true; },
       t::kCommitFailed},
      {"marker sync", [](FaultFileSystem& f) { f.failSync["index-set.commit.new"] = true; },
       t::kCommitFailed},
      {"folder sync before the renames", [](FaultFileSystem& f) { f.failSync["."] = true; },
       t::kCommitFailed},
      {"date create", [](FaultFileSystem& f) { f.failCreate["postal-date.txt.new"] = true; },
       t::kWriteDataDate},
      {"sithyoso write mid-file",
       [](FaultFileSystem& f) { f.failWriteAfter["sithyoso.uda.new"] = 3 * 60; },
       t::kWriteSichoson},
  };
  TempDir dir;
  WriteInputs(dir);
  ASSERT_EQ(Build(dir.path()).outcome, BuildOutcome::Completed);
  const auto good = SetBytes(dir.path());
  // The inputs change, so a set that was wrongly replaced would show.
  WriteFile(dir.File("ken_all.csv"), KenAll() + KenAll());
  // Each case must fail with its own message exactly once and last, request the dialog's close,
  // keep the previous set byte for byte and leave no temporary.
  for (const auto& c : cases) {
    FaultFileSystem fs;
    c.arrange(fs);
    const BuildResult r = Build(dir.path(), fs);
    EXPECT_EQ(r.outcome, BuildOutcome::Failed) << c.what;
    const auto messages = r.observer.Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), c.message), 1) << c.what;
    EXPECT_EQ(messages.back(), c.message) << c.what << ": the first failure ends the run";
    EXPECT_TRUE(r.observer.CloseRequested()) << c.what;
    EXPECT_EQ(SetBytes(dir.path()), good) << c.what;
    EXPECT_TRUE(Leftovers(dir.path()).empty()) << c.what;
  }
}

// Only the marker's rename succeeds, so the new set is committed to but not in place.
// RecoverIndexSet must then complete it to the same bytes that a clean build of the same inputs
// gives.
TEST(BuilderRun, AFailedCommitIsFinishedByTheNextRun) {
  TempDir dir;
  WriteInputs(dir);
  FaultFileSystem fs;
  fs.renamesBeforeFailure = 1;  // the marker's own
  const BuildResult r = Build(dir.path(), fs);
  EXPECT_EQ(r.outcome, BuildOutcome::Failed);
  EXPECT_EQ(r.observer.Messages().back(), t::kCommitFailed);

  // Run on the default file system, as the next run would run it.
  ASSERT_TRUE(RecoverIndexSet(FileSystem::Default(), dir.path(), std::chrono::seconds(1)));
  TempDir fresh;
  WriteInputs(fresh);
  ASSERT_EQ(Build(fresh.path()).outcome, BuildOutcome::Completed);
  EXPECT_EQ(SetBytes(dir.path()), SetBytes(fresh.path()));
  EXPECT_TRUE(Leftovers(dir.path()).empty()) << "the failed run's work file goes with it";
}

// Every read of work.uda fails from its first byte, yet the build completes with the same set, so
// no later phase reads the file back.
TEST(BuilderRun, WorkUdaIsWrittenInFullButTheLaterPhasesDoNotReadItBack) {
  TempDir fresh;
  WriteInputs(fresh);
  ASSERT_EQ(Build(fresh.path()).outcome, BuildOutcome::Completed);

  TempDir dir;
  WriteInputs(dir);
  FaultFileSystem unreadable;
  unreadable.failReadAfter["work.uda"] = 0;
  EXPECT_EQ(Build(dir.path(), unreadable).outcome, BuildOutcome::Completed);
  EXPECT_EQ(SetBytes(dir.path()), SetBytes(fresh.path()));

  // A failed commit keeps the work file: one record per line of both inputs, in input order.
  FaultFileSystem keeps;
  keeps.failReadAfter["work.uda"] = 0;
  keeps.renamesBeforeFailure = 1;
  // The renames stop right after the marker's, so work.uda stays behind to be read: seven records
  // numbered 1 to 7, the last one an office.
  ASSERT_EQ(Build(dir.path(), keeps).outcome, BuildOutcome::Failed);
  const auto work = ReadRecords<Work_Rec>(dir.File("work.uda"));
  ASSERT_EQ(work.size(), 7u);
  for (std::size_t i = 0; i < work.size(); ++i) EXPECT_EQ(work[i].KobetuNo.Get(), i + 1);
  EXPECT_EQ(work.back().JigyosyoFlag, 1);
}

TEST(BuilderRun, ASetWhoseRenamesWereCutShortReadsAsTheNewSetUntilTheNextRun) {
  TempDir fresh;
  WriteFile(fresh.File("ken_all.csv"), KenAll() + KenAll());
  WriteFile(fresh.File("jigyosyo.csv"), Jigyosyo());
  ASSERT_EQ(Build(fresh.path()).outcome, BuildOutcome::Completed);
  const auto newSet = SetBytes(fresh.path());

  // A build killed between two renames leaves the same as one whose renames stopped failing there.
  // The first rename is the marker's own, which comes before any file of the set.
  for (int renamed = 1; renamed <= static_cast<int>(std::size(files::kBuiltFiles)); ++renamed) {
    TempDir dir;
    WriteInputs(dir);
    ASSERT_EQ(Build(dir.path()).outcome, BuildOutcome::Completed);
    // The doubled input makes the new set differ from the one just built.
    WriteFile(dir.File("ken_all.csv"), KenAll() + KenAll());
    FaultFileSystem fs;
    fs.renamesBeforeFailure = renamed;
    ASSERT_EQ(Build(dir.path(), fs).outcome, BuildOutcome::Failed) << renamed;

    MemoryRegistryFactory registry;
    PointSettingsAt(registry, dir.path());
    RecordingSink sink;
    IndexReaders readers(registry, sink);
    readers.Sub_OpenSyori();
    ASSERT_TRUE(readers.IndexSetOpen()) << renamed;
    // Listed in the order of files::kIndexSet, so stream i is compared with newSet[i].
    const TFileStream* streams[] = {
        readers.TodoufukenReader.Stream.get(),      readers.SichosonReader.Stream.get(),
        readers.KobetuReader.Stream.get(),          readers.ZyusyoReader.Stream.get(),
        readers.ZyusyoSakuinReader.Stream.get(),    readers.YomiSakuinReader.Stream.get(),
        readers.KobetuMeiSakuinReader.Stream.get(), readers.YubinBangoReader.Stream.get()};
    for (std::size_t i = 0; i < std::size(streams); ++i) {
      std::string bytes;
      ASSERT_TRUE(ReadWholeStream(const_cast<TFileStream&>(*streams[i]), bytes));
      EXPECT_EQ(bytes, newSet[i]) << files::kIndexSet[i] << " after " << renamed << " renames";
    }

    // A normal build on the same folder completes the interrupted one.
    ASSERT_EQ(Build(dir.path()).outcome, BuildOutcome::Completed);
    EXPECT_EQ(SetBytes(dir.path()), newSet);
    EXPECT_TRUE(Leftovers(dir.path()).empty()) << renamed;
  }
}

// An interrupt asked for at any of the run's polls before its commit ends the run with one
// message, the previous set and no temporary; a run whose polls all say no replaces the set.
TEST(BuilderRun, AStopAskedForBeforeTheCommitLeavesTheFolderAsItWas) {
  class StoppingObserver final : public RecordingObserver {
   public:
    // Answers no to the first `from_` polls and yes from then on; `polls` counts every call.
    explicit StoppingObserver(int from) : from_(from) {}
    bool StopRequested() override { return polls++ >= from_; }
    int polls = 0;

   private:
    int from_;
  };
  TempDir dir;
  WriteInputs(dir);
  ASSERT_EQ(Build(dir.path()).outcome, BuildOutcome::Completed);
  // Changed inputs: a replaced set would show.
  WriteFile(dir.File("ken_all.csv"), KenAll() + KenAll());
  const auto before = SetBytes(dir.path());
  int at = 0;
  // Stops at poll 0, 1, 2, and so on in turn, until a run polls no more than `at` times. That
  // means the stop never came, and that run must complete and change the set.
  for (;; ++at) {
    SCOPED_TRACE(at);
    MemoryRegistryFactory registry;
    registry.CreateSettingsKey();
    StoppingObserver observer(at);
    IndexBuilderRun run(FileSystem::Default(), registry, observer, dir.path());
    const BuildOutcome outcome = run.Run();
    if (observer.polls <= at) {
      EXPECT_EQ(outcome, BuildOutcome::Completed);
      EXPECT_NE(SetBytes(dir.path()), before);
      break;
    }
    // Every earlier stop must fail the run with one stop message, the previous set and no
    // leftovers.
    EXPECT_EQ(outcome, BuildOutcome::Failed);
    const auto messages = observer.Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), t::kStopped), 1);
    EXPECT_EQ(SetBytes(dir.path()), before);
    EXPECT_TRUE(Leftovers(dir.path()).empty());
  }
  // At the break, `at` is at least the number of polls the completing run made.
  EXPECT_GE(at, 3) << "asked while reading each input and between the phases";
}

// A partial work.uda and a temporary kobetu left by a killed run are removed by the next run and
// do not reach the set.
TEST(BuilderRun, LeftoversOfAKilledRunAreRemovedByTheNext) {
  TempDir dir;
  WriteInputs(dir);
  WriteFile(dir.File("work.uda"), "partial");
  WriteFile(dir.File("kobetu.uda.new"), "partial");
  ASSERT_EQ(Build(dir.path()).outcome, BuildOutcome::Completed);
  EXPECT_TRUE(Leftovers(dir.path()).empty());
  EXPECT_EQ(ReadRecords<Kobetu_Rec>(dir.File(files::kKobetu)).size(), 7u);
}

// The first build uses doubled town areas, so the second, from shorter inputs, must shorten every
// file; a third build must give the same bytes.
TEST(BuilderRun, RunsAreRepeatableAndReplaceLongerFiles) {
  TempDir dir;
  WriteFile(dir.File("ken_all.csv"), KenAll() + KenAll());
  WriteFile(dir.File("jigyosyo.csv"), Jigyosyo());
  ASSERT_EQ(Build(dir.path()).outcome, BuildOutcome::Completed);
  WriteInputs(dir);
  ASSERT_EQ(Build(dir.path()).outcome, BuildOutcome::Completed);
  const auto first = SetBytes(dir.path());
  ASSERT_EQ(Build(dir.path()).outcome, BuildOutcome::Completed);
  EXPECT_EQ(SetBytes(dir.path()), first);
  EXPECT_EQ(ReadRecords<Kobetu_Rec>(dir.File(files::kKobetu)).size(), 7u);
}

TEST(BuilderRun, ACommitSyncsEachFileBeforeItsRenameAndTheFolderAfterTheLast) {
  TempDir dir;
  WriteInputs(dir);
  FaultFileSystem fs;
  ASSERT_EQ(Build(dir.path(), fs).outcome, BuildOutcome::Completed);
  const auto& log = fs.log;
  // Gives an entry's index in the log, or the log's size when the entry is absent.
  auto at = [&](const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) - log.begin();
  };
  const auto firstRename = at("rename todofuk.uda.new");
  for (const char* name : files::kBuiltFiles) {
    const std::string temp = std::string(name) + files::kTemporarySuffix;
    // Each temporary must have been renamed, and synced before any set file is renamed.
    ASSERT_LT(at("rename " + temp), static_cast<long>(log.size())) << name;
    EXPECT_LT(at("sync " + temp), firstRename) << name;
  }
  EXPECT_LT(at("sync index-set.commit.new"), at("rename index-set.commit.new"));
  EXPECT_LT(at("rename index-set.commit.new"), firstRename);
  EXPECT_EQ(log[firstRename - 1], "sync .") << "the marker's name is on disk before any rename";
  EXPECT_EQ(log.back(), "sync .");
  // From the first set rename on, the log holds exactly one rename per built file and then the
  // final folder sync.
  EXPECT_EQ(log.size() - firstRename, std::size(files::kBuiltFiles) + 1);

  // After the renames the previous set is gone: a failed folder sync fails the run, with the new
  // set whole in place.
  TempDir fresh;
  WriteFile(fresh.File("ken_all.csv"), KenAll() + KenAll());
  ASSERT_EQ(Build(fresh.path()).outcome, BuildOutcome::Completed);
  // The inputs are made to match `fresh`, which has only a doubled ken_all.csv, so the two sets
  // can be compared.
  std::filesystem::remove(dir.File("jigyosyo.csv"));
  WriteFile(dir.File("ken_all.csv"), KenAll() + KenAll());
  FaultFileSystem failing;
  failing.failSync[".."] = true;
  const BuildResult r = Build(dir.path(), failing);
  EXPECT_EQ(r.outcome, BuildOutcome::Failed);
  EXPECT_EQ(r.observer.Messages().back(), t::kCommitFailed);
  EXPECT_EQ(SetBytes(dir.path()), SetBytes(fresh.path()));
}

// Holds the build lock of `dir` the way another run would.
FileLock HoldBuildLock(const TempDir& dir) {
  // A zero wait: it fails at once if another holder has the lock.
  return FileLock::Acquire(dir.File(files::kBuildLock), FileLock::Mode::Exclusive,
                           std::chrono::milliseconds(0));
}

// A 50 ms wait against a held lock ends Busy. The events show the waiting status and the button
// turned off and on again. The registry has no settings key, hence the registry message.
TEST(BuilderRun, ARunWaitsForAnotherRunOfItsDirectoryAndGivesUpChangingNothing) {
  TempDir dir;
  WriteInputs(dir);
  ASSERT_EQ(Build(dir.path()).outcome, BuildOutcome::Completed);
  const auto before = SetBytes(dir.path());
  WriteFile(dir.File("ken_all.csv"), KenAll() + KenAll());
  FileLock other = HoldBuildLock(dir);
  ASSERT_TRUE(other.Held());

  MemoryRegistryFactory registry;
  RecordingObserver observer;
  IndexBuilderRun busy(FileSystem::Default(), registry, observer, dir.path());
  busy.SetLockWait(std::chrono::milliseconds(50));
  EXPECT_EQ(busy.Run(), BuildOutcome::Busy);
  using Event = RecordingObserver::Event;
  const std::vector<Event> shown = {{Kind::Message, t::kStart},
                                    {Kind::Message, t::kRegistryFailed},
                                    {Kind::Status, t::kWaitingForOtherRun},
                                    {Kind::Enabled, "off"},
                                    {Kind::Enabled, "on"},
                                    {Kind::Status, t::kOtherRunActive}};
  EXPECT_EQ(observer.events, shown) << "the dialog stays open with its button usable";
  EXPECT_EQ(SetBytes(dir.path()), before);
  EXPECT_TRUE(Leftovers(dir.path()).empty());

  // The same run starts as soon as the other one ends within the wait.
  std::thread otherEnds([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    other.Release();
  });
  RecordingObserver waited;
  IndexBuilderRun patient(FileSystem::Default(), registry, waited, dir.path());
  EXPECT_EQ(patient.Run(), BuildOutcome::Completed);
  // Joined only after Run returns, so the release happens while `patient` waits.
  otherEnds.join();
  EXPECT_EQ(waited.Statuses().front(), t::kWaitingForOtherRun);
  EXPECT_NE(SetBytes(dir.path()), before);
}

TEST(BuilderRun, ACallerHoldingTheLockReplacesTheInputsAndRunsUnderIt) {
  TempDir dir;
  MemoryRegistryFactory registry;
  RecordingObserver observer;
  // The lock is taken before the inputs are written, as an update takes it before staging.
  const FileLock lock = LockDataDir(dir.path(), observer);
  ASSERT_TRUE(lock.Held());
  WriteInputs(dir);
  IndexBuilderRun run(FileSystem::Default(), registry, observer, dir.path());
  run.SetLockWait(std::chrono::milliseconds(0));
  // Completes with a zero wait because the run uses the lock it is given.
  EXPECT_EQ(run.Run(&lock), BuildOutcome::Completed);

  RecordingObserver otherObserver;
  IndexBuilderRun other(FileSystem::Default(), registry, otherObserver, dir.path());
  other.SetLockWait(std::chrono::milliseconds(0));
  // `lock` is still alive here, so a run without it cannot take the folder.
  EXPECT_EQ(other.Run(), BuildOutcome::Busy) << "the caller's lock keeps other runs out";
}

TEST(MunicipalityLookup, FindsOfficesByCodeOrKeepsTheNumberBefore) {
  // Municipalities 1..3 are 01101, 01103, 01105. The first office follows a town area of
  // municipality 3, so "keeps the number before" shows as 3 unless an earlier office changed it.
  struct Case {
    std::vector<std::string> codes;
    std::vector<std::uint32_t> cities;
    std::vector<std::string> messages;
  } cases[] = {
      {{"01101", "01105", "01103"}, {1, 3, 2}, {}},
      {{"01103", "01102"}, {2, 2}, {}},  // between two codes: silently keeps 2
      {{"01101", "00001"}, {1, 1}, {t::kLookupBelow}},
      {{"01103", "99999"}, {2, 2}, {t::kLookupAbove}},
      {{"01104", "0110"}, {3, 3}, {t::kLookupBelow}},  // a prefix sorts first
  };
  // Trace of the last case: 01104 lies between 01103 and 01105, so it silently keeps 3 from the
  // town area before it. 0110 sorts below 01101, so it also keeps 3 and reports kLookupBelow.
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir.File("ken_all.csv"),
              KenLine("01101", "0010001", "ｱ", "ｱ", "ｱ", "A", "A", "A") +
                  KenLine("01103", "0010002", "ｱ", "ｲ", "ｲ", "A", "I", "I") +
                  KenLine("01105", "0010003", "ｱ", "ｳ", "ｳ", "A", "U", "U"));
    std::string offices;
    for (const auto& code : c.codes) offices += OfficeLine(code, "ｵ", "O", "T", "B", "0010009");
    WriteFile(dir.File("jigyosyo.csv"), offices);
    const BuildResult r = Build(dir.path());
    ASSERT_EQ(r.outcome, BuildOutcome::Completed);
    const auto entries = ReadRecords<Kobetu_Rec>(dir.File(files::kKobetu));
    std::vector<std::uint32_t> cities;
    // Indexes 0 to 2 are the town areas; from index 3 on come the offices.
    for (std::size_t i = 3; i < entries.size(); ++i) cities.push_back(entries[i].SichosonNo.Get());
    EXPECT_EQ(cities, c.cities) << c.codes[1];
    auto messages = r.observer.Messages();
    messages.erase(messages.begin());  // start
    messages.pop_back();               // done
    EXPECT_EQ(messages, c.messages) << c.codes[1];
  }
}

// With one municipality the lookup has one code to compare: an equal code matches, a lower one
// reports kLookupBelow and a higher one kLookupAbove.
TEST(MunicipalityLookup, WorksOnASingleMunicipality) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"13101", {}}, {"13100", {t::kLookupBelow}}, {"13102", {t::kLookupAbove}}};
  for (const auto& [code, expected] : cases) {
    TempDir dir;
    WriteFile(dir.File("ken_all.csv"), KenLine("13101", "1000001", "ﾄ", "ﾁ", "ﾁ", "T", "C", "N"));
    WriteFile(dir.File("jigyosyo.csv"), OfficeLine(code, "ｵ", "O", "T", "B", "1000009"));
    const BuildResult r = Build(dir.path());
    auto messages = r.observer.Messages();
    // Drops the start and done messages, leaving only the lookup's.
    EXPECT_EQ(std::vector<std::string>(messages.begin() + 1, messages.end() - 1), expected) << code;
  }
}

}  // namespace
}  // namespace pomaret::test
