// The readers over small files written record by record: the binary search against a plain lower
// bound, the checked and direct lookups, the opening of the set, and damaged files.
#include "index/index_readers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <thread>

#include "index/file_names.h"
#include "index/published_files.h"
#include "index/reader_texts.h"
#include "index/set_commit.h"
#include "platform/file_lock.h"
#include "support/fault_file_system.h"
#include "support/index_fixture.h"
#include "support/recording_sink.h"

namespace pomaret::test {
namespace {

namespace t = reader_text;
using ::testing::ElementsAre;

YubinBango_Rec CodeRec(std::uint32_t no, const std::string& code, std::uint32_t kobetuNo = 0) {
  auto r = ZeroRecord<YubinBango_Rec>();
  r.RecNo.Set(no);
  r.YubinBango.Set(code);
  r.KobetuNo.Set(kobetuNo);
  return r;
}

Zyusyo_Rec AddressRec(std::uint32_t no, std::uint32_t kobetuNo) {
  auto r = ZeroRecord<Zyusyo_Rec>();
  r.RecNo.Set(no);
  r.KobetuNo.Set(kobetuNo);
  r.Zyusyo.Set("addr" + std::to_string(kobetuNo));
  return r;
}

template <typename Rec>
std::vector<Rec> Numbered(std::uint32_t n) {
  std::vector<Rec> out(n, ZeroRecord<Rec>());
  for (std::uint32_t i = 0; i < n; ++i) out[i].RecNo.Set(i + 1);
  return out;
}

class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PointSettingsAt(registry, dir.path());
    for (const char* name : files::kIndexSet) WriteFile(dir.File(name), "");
  }
  template <typename Rec>
  void Write(const char* name, const std::vector<Rec>& recs) {
    WriteFile(dir.File(name), EncodeRecords(recs));
  }
  IndexReaders& Open() {
    readers = std::make_unique<IndexReaders>(registry, sink);
    // Each test fills the files its readers read, and leaves the others empty.
    readers->CheckSetShape(false);
    readers->Sub_OpenSyori();
    return *readers;
  }

  TempDir dir;
  MemoryRegistryFactory registry;
  RecordingSink sink;
  std::unique_ptr<IndexReaders> readers;
};

// Every key, below, between and above, on files of many sizes with runs of equal keys: the search
// lands where a lower bound does, and the next reader goes on from there.
TEST_F(ReaderTest, KeySearchLandsOnTheFirstRecordNotBelowTheKey) {
  for (std::uint32_t n : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 16u, 17u, 31u, 33u, 64u, 100u, 257u}) {
    std::vector<std::string> keys;
    std::vector<YubinBango_Rec> recs;
    for (std::uint32_t i = 0; i < n; ++i) {
      keys.push_back(std::to_string(1000 + (i * 3 / 2) * 2));  // pairs of equal keys, even values
      recs.push_back(CodeRec(i + 1, keys.back()));
    }
    Write(files::kYubinBango, recs);
    IndexReaders& r = Open();
    std::vector<std::string> probes = {"", "0", "1000", "1", "9999", "10000"};
    for (std::uint32_t v = 999; v <= 1000 + 3 * n + 2; ++v) probes.push_back(std::to_string(v));
    for (const std::string& v : probes) {
      SCOPED_TRACE("n=" + std::to_string(n) + " key=" + v);
      r.YubinBangoReader.Key = v;
      r.Sub_GetYubinBango_Rec();
      const auto at = std::lower_bound(keys.begin(), keys.end(), v) - keys.begin();
      if (at == static_cast<long>(n)) {
        EXPECT_EQ(r.YubinBangoReader.Eof, 1);
        continue;
      }
      ASSERT_EQ(r.YubinBangoReader.Eof, 0);
      EXPECT_EQ(r.YubinBangoReader.Rec.RecNo.Get(), at + 1u);
      r.Sub_GetNextYubinBango_Rec();
      EXPECT_EQ(r.YubinBangoReader.Eof, at + 1 == n ? 1 : 0);
      EXPECT_EQ(r.YubinBangoReader.Rec.RecNo.Get(), std::min<std::uint32_t>(at + 2, n));
    }
    EXPECT_TRUE(sink.messages.empty());
  }
}

TEST_F(ReaderTest, ExactSearchFindsEveryOfficeByEntryNumber) {
  std::vector<Zyusyo_Rec> recs;
  for (std::uint32_t i = 0; i < 45; ++i) recs.push_back(AddressRec(i + 1, 5 + 3 * i));
  Write(files::kZyusyo, recs);
  IndexReaders& r = Open();
  for (std::uint32_t i = 0; i < 45; ++i) {
    r.ZyusyoReader.Target = 5 + 3 * i;
    r.Sub_GetZyusyo_Rec();
    ASSERT_EQ(r.ZyusyoReader.Eof, 0);
    EXPECT_EQ(r.ZyusyoReader.Rec.KobetuNo.Get(), 5 + 3 * i);
  }
  r.ZyusyoReader.Target = 1000;
  r.Sub_GetZyusyo_Rec();
  EXPECT_EQ(r.ZyusyoReader.Eof, 1);
  EXPECT_TRUE(sink.messages.empty());
}

// Offices numbered one after another are read where their number puts them; past a gap in the
// numbers that place holds another office, and the search must still find the right one.
TEST_F(ReaderTest, ExactSearchFindsOfficesNumberedInARunAndAfterAGap) {
  std::vector<Zyusyo_Rec> recs;
  for (std::uint32_t no = 100; no < 141; ++no) {
    if (no != 120) recs.push_back(AddressRec(static_cast<std::uint32_t>(recs.size()) + 1, no));
  }
  Write(files::kZyusyo, recs);
  IndexReaders& r = Open();
  for (std::uint32_t no = 100; no < 141; ++no) {
    r.ZyusyoReader.Target = no;
    r.Sub_GetZyusyo_Rec();
    if (no == 120) {
      EXPECT_NE(r.ZyusyoReader.Rec.KobetuNo.Get(), 120u);
      continue;
    }
    ASSERT_EQ(r.ZyusyoReader.Eof, 0) << no;
    EXPECT_EQ(r.ZyusyoReader.Rec.KobetuNo.Get(), no);
    EXPECT_EQ(r.ZyusyoReader.Rec.Zyusyo.View(), "addr" + std::to_string(no));
  }
  for (std::uint32_t beyond : {99u, 141u, 0xFFFFFFFFu}) {
    r.ZyusyoReader.Target = beyond;
    r.Sub_GetZyusyo_Rec();
    EXPECT_NE(r.ZyusyoReader.Rec.KobetuNo.Get(), beyond);
  }
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(ReaderTest, PrefectureByNumberChecksBothEnds) {
  auto prefs = Numbered<Todoufuken_Rec>(5);
  prefs[2].RecNo.Set(9);  // record 3 claims another number
  Write(files::kTodoufuken, prefs);
  IndexReaders& r = Open();
  struct Case {
    std::uint32_t target;
    int notFound, eof;
    std::uint32_t recNo;
  };
  for (const Case& c : {Case{0, 1, 0, 1}, Case{1, 0, 0, 1}, Case{2, 0, 0, 2}, Case{5, 0, 0, 5},
                        Case{6, 1, 1, 5}, Case{3, 0, 1, 9}}) {
    SCOPED_TRACE(c.target);
    r.TodoufukenReader.Target = c.target;
    r.Sub_GetTodoufuken_Rec();
    EXPECT_EQ(r.TodoufukenReader.NotFound, c.notFound);
    EXPECT_EQ(r.TodoufukenReader.Eof, c.eof);
    EXPECT_EQ(r.TodoufukenReader.Rec.RecNo.Get(), c.recNo);
  }
  EXPECT_THAT(sink.messages, ElementsAre(t::kTodoufukenWrongNo + "9"));
}

// A listing asks for the same prefecture row after row: asked again, the reader must leave the
// group as a first search does, whatever moved it in between, and report every failure anew.
TEST_F(ReaderTest, PrefectureAskedAgainLeavesTheGroupAsAFirstSearch) {
  auto prefs = Numbered<Todoufuken_Rec>(5);
  prefs[2].RecNo.Set(9);
  Write(files::kTodoufuken, prefs);
  IndexReaders& r = Open();
  auto& g = r.TodoufukenReader;
  const std::int64_t len = sizeof(Todoufuken_Rec);
  struct Step {
    const char* what;
    std::uint32_t target;  // 0: the next record instead of a lookup
    std::uint32_t recNo;
    int eof;
    std::int64_t position;
  };
  const Step steps[] = {
      {"first search", 2, 2, 0, 2 * len},
      {"the same again", 2, 2, 0, 2 * len},
      {"moved on by the next reader", 0, 9, 0, 3 * len},
      {"the same number after the move", 2, 2, 0, 2 * len},
      {"a misnumbered record", 3, 9, 1, 3 * len},
      {"the misnumbered record again", 3, 9, 1, 3 * len},
      {"the last record", 5, 5, 0, 5 * len},
      {"the last record again", 5, 5, 0, 5 * len},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.target) {
      g.Target = s.target;
      r.Sub_GetTodoufuken_Rec();
    } else {
      r.Sub_GetNextTodoufuken_Rec();
    }
    EXPECT_EQ(g.Rec.RecNo.Get(), s.recNo);
    EXPECT_EQ(g.Eof, s.eof);
    EXPECT_EQ(g.Stream->Position(), s.position);
  }
  EXPECT_THAT(sink.messages, ElementsAre(t::kTodoufukenWrongNo + "9", t::kTodoufukenWrongNo + "9"));
}

TEST_F(ReaderTest, DirectReaderReportsAMissingOrMisnumberedRecord) {
  auto cities = Numbered<Sichoson_Rec>(3);
  cities[1].RecNo.Set(42);
  Write(files::kSichoson, cities);
  IndexReaders& r = Open();
  r.SichosonReader.Target = 3;
  r.sub_GetSichosonDirect_rec();
  EXPECT_EQ(r.SichosonReader.Eof, 0);
  EXPECT_EQ(r.SichosonReader.Rec.RecNo.Get(), 3u);

  r.SichosonReader.Target = 2;
  r.sub_GetSichosonDirect_rec();
  EXPECT_EQ(r.SichosonReader.NotFound, 1);
  EXPECT_EQ(r.SichosonReader.Eof, 1);

  for (std::uint32_t beyond : {4u, 0u}) {
    r.SichosonReader.Target = beyond;
    r.sub_GetSichosonDirect_rec();
    EXPECT_EQ(r.SichosonReader.Eof, 1);
  }
  r.KobetuReader.Target = 1;
  r.sub_GetKobetuDirect_rec();
  EXPECT_EQ(r.KobetuReader.Eof, 1);
  EXPECT_THAT(sink.messages, ElementsAre(t::kSichosonDirectWrongNo + "42", t::kSichosonDirectRead,
                                         t::kSichosonDirectRead, t::kKobetuDirectRead));
}

TEST_F(ReaderTest, NextAfterTheLastRecordSetsEofAndKeepsTheRecord) {
  Write(files::kZyusyoSakuin, Numbered<ZyusyoSakuin_Rec>(2));
  IndexReaders& r = Open();
  r.ZyusyoSakuinReader.Target = 0;
  r.Sub_GetZyusyoSakuin_Rec();
  EXPECT_EQ(r.ZyusyoSakuinReader.Rec.RecNo.Get(), 1u);
  r.Sub_GetNextZyusyoSakuin_Rec();
  r.Sub_GetNextZyusyoSakuin_Rec();
  EXPECT_EQ(r.ZyusyoSakuinReader.Eof, 1);
  EXPECT_EQ(r.ZyusyoSakuinReader.Rec.RecNo.Get(), 2u);
}

TEST_F(ReaderTest, OpeningReportsEachMissingFileAndAMissingSettingsKey) {
  std::remove(dir.File(files::kKobetu).c_str());
  std::remove(dir.File(files::kYubinBango).c_str());
  IndexReaders& r = Open();
  EXPECT_FALSE(r.IndexSetOpen());
  EXPECT_THAT(sink.messages, ElementsAre(t::kOpenKobetu, t::kOpenYubinBango));

  // A search of a directory without a set leaves nothing there.
  sink.messages.clear();
  TempDir bare;
  MemoryRegistryFactory elsewhere;
  PointSettingsAt(elsewhere, bare.path());
  IndexReaders nothing(elsewhere, sink);
  nothing.Sub_OpenSyori();
  EXPECT_EQ(sink.messages.size(), std::size(files::kIndexSet));
  EXPECT_TRUE(std::filesystem::is_empty(bare.path()));

  sink.messages.clear();
  MemoryRegistryFactory empty;
  IndexReaders none(empty, sink);
  none.Sub_OpenSyori();
  EXPECT_THAT(sink.messages, ElementsAre(t::kNoCurrentDir));
  EXPECT_FALSE(none.TodoufukenReader.Stream);
}

// The files come through the file system handed in: a file it cannot open is reported by its own
// message, and the other seven open.
TEST_F(ReaderTest, OpeningGoesThroughTheFileSystemHandedIn) {
  const std::pair<const char*, std::string> cases[] = {
      {files::kTodoufuken, t::kOpenTodoufuken},
      {files::kSichoson, t::kOpenSichoson},
      {files::kKobetu, t::kOpenKobetu},
      {files::kZyusyo, t::kOpenZyusyo},
      {files::kZyusyoSakuin, t::kOpenZyusyoSakuin},
      {files::kYomiSakuin, t::kOpenYomiSakuin},
      {files::kKobetuMeiSakuin, t::kOpenKobetuMeiSakuin},
      {files::kYubinBango, t::kOpenYubinBango},
  };
  for (const auto& [name, message] : cases) {
    sink.messages.clear();
    FaultFileSystem fs;
    fs.failOpen[name] = true;
    IndexReaders r(registry, sink, fs);
    r.Sub_OpenSyori();
    EXPECT_FALSE(r.IndexSetOpen()) << name;
    EXPECT_THAT(sink.messages, ElementsAre(message)) << name;
  }
}

TEST_F(ReaderTest, OpeningWaitsForASetBeingPutInPlaceAndGivesUpAsIfNothingOpened) {
  Write(files::kTodoufuken, Numbered<Todoufuken_Rec>(2));
  // A build putting its set in place holds the replace lock exclusively.
  FileLock commit = FileLock::Acquire(dir.File(files::kReplaceLock), FileLock::Mode::Exclusive,
                                      std::chrono::milliseconds(0));
  ASSERT_TRUE(commit.Held());

  IndexReaders late(registry, sink);
  late.SetOpenWait(std::chrono::milliseconds(50));
  late.Sub_OpenSyori();
  EXPECT_FALSE(late.TodoufukenReader.Stream) << "no file of a set that may be half replaced";
  EXPECT_THAT(sink.messages, ElementsAre(t::kSetBeingReplaced)) << "one line, not eight";

  sink.messages.clear();
  std::thread commitEnds([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    commit.Release();
  });
  IndexReaders waiting(registry, sink);
  waiting.Sub_OpenSyori();
  commitEnds.join();
  EXPECT_TRUE(waiting.IndexSetOpen());
  EXPECT_EQ(waiting.TodoufukenReader.FileSize, 2 * 26);
  EXPECT_TRUE(sink.messages.empty());

  // Readers share the lock: one holding it open does not hold up another.
  const FileLock reader = FileLock::Acquire(dir.File(files::kReplaceLock), FileLock::Mode::Shared,
                                            std::chrono::milliseconds(0));
  IndexReaders beside(registry, sink);
  beside.SetOpenWait(std::chrono::milliseconds(0));
  beside.Sub_OpenSyori();
  EXPECT_TRUE(beside.IndexSetOpen());
}

// A set whose files do not fit together is refused whole, with one message naming the file at
// fault: cut short (by a part of a record or by whole ones), or an order index of another count.
TEST(SetShapeTest, ASetWhoseFilesDoNotFitTogetherIsRefusedWithOneMessage) {
  TempDir built;
  ASSERT_TRUE(BuildIndexSet(
      built.path(),
      {{"01101", "0600042", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ", "ｵｵﾄﾞｵﾘﾆｼ", "北海道", "札幌市中央区",
        "大通西"},
       {"02101", "1000005", "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", "ﾏﾙﾉｳﾁ", "東京都", "千代田区", "丸の内"},
       {"02102", "1040061", "ﾄｳｷｮｳﾄ", "ﾁｭｳｵｳｸ", "ｷﾞﾝｻﾞ", "東京都", "中央区", "銀座"},
       {"03101", "6038001", "ｷｮｳﾄﾌ", "ｷｮｳﾄｼｷﾀｸ", "ｶﾐｶﾞﾓ", "京都府", "京都市北区", "上賀茂"},
       {"03102", "6028001", "ｷｮｳﾄﾌ", "ｷｮｳﾄｼｶﾐｷﾞｮｳｸ", "ﾎﾝﾏﾁ", "京都府", "京都市上京区", "本町"}},
      {{"02101", "ﾏﾙﾉｳﾁﾃﾞﾝｷ", "丸の内電気株式会社", "丸の内", "１", "1008002"},
       {"03101", "ｶﾐｶﾞﾓｼｮｳｼﾞ", "上賀茂商事株式会社", "上賀茂", "２", "6038002"}}));
  const std::pair<const char*, const std::string*> files[] = {
      {files::kTodoufuken, &t::kDamagedTodoufuken},
      {files::kSichoson, &t::kDamagedSichoson},
      {files::kKobetu, &t::kDamagedKobetu},
      {files::kZyusyo, &t::kDamagedZyusyo},
      {files::kZyusyoSakuin, &t::kDamagedZyusyoSakuin},
      {files::kYomiSakuin, &t::kDamagedYomiSakuin},
      {files::kKobetuMeiSakuin, &t::kDamagedKobetuMeiSakuin},
      {files::kYubinBango, &t::kDamagedYubinBango},
  };
  // How each file is damaged: its new size, from its size and its record length; nullopt leaves
  // it as built.
  const struct {
    const char* how;
    std::int64_t (*size)(std::int64_t size, std::int64_t recLen);
  } damages[] = {
      {"as built", [](std::int64_t size, std::int64_t) { return size; }},
      {"cut inside its last record", [](std::int64_t size, std::int64_t) { return size - 1; }},
      {"cut to half", [](std::int64_t size, std::int64_t) { return size / 2; }},
      {"its last record cut off", [](std::int64_t size, std::int64_t len) { return size - len; }},
      {"one record more", [](std::int64_t size, std::int64_t len) { return size + len; }},
  };
  const std::int64_t recLens[] = {26, 60, 93, 73, 12, 19, 15, 16};
  for (std::size_t f = 0; f < std::size(files); ++f) {
    for (const auto& damage : damages) {
      const auto& [name, message] = files[f];
      SCOPED_TRACE(std::string(name) + " " + damage.how);
      TempDir dir;
      for (const char* file : files::kIndexSet) {
        std::filesystem::copy_file(built.File(file), dir.File(file));
      }
      const std::int64_t size =
          static_cast<std::int64_t>(std::filesystem::file_size(dir.File(name)));
      std::string bytes = ReadFile(dir.File(name));
      // A record more: a copy of the first.
      if (damage.size(size, recLens[f]) > size) bytes += bytes.substr(0, recLens[f]);
      bytes.resize(static_cast<std::size_t>(damage.size(size, recLens[f])));
      WriteFile(dir.File(name), bytes);

      MemoryRegistryFactory registry;
      PointSettingsAt(registry, dir.path());
      RecordingSink sink;
      IndexReaders r(registry, sink);
      r.Sub_OpenSyori();
      if (std::string(damage.how) == "as built") {
        EXPECT_TRUE(r.IndexSetOpen());
        EXPECT_TRUE(sink.messages.empty());
        continue;
      }
      EXPECT_FALSE(r.IndexSetOpen());
      EXPECT_FALSE(r.KobetuReader.Stream) << "no file of a refused set is read";
      EXPECT_THAT(sink.messages, ElementsAre(*message));
    }
  }
}

// What a writer leaves when it dies, as the next reader finds it: a commit is finished, so that
// the set and the input files are of one run, and whatever else it wrote goes; a live writer's
// commit is waited for, and its temporaries while it builds are left to it.
TEST(SetCommitTest, TheFirstReaderFinishesADeadWritersCommitAndClearsItsTemporaries) {
  TempDir oldSet, newSet;
  ASSERT_TRUE(BuildIndexSet(oldSet.path(), {{"01101", "0600042", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ",
                                             "ｵｵﾄﾞｵﾘﾆｼ", "北海道", "札幌市中央区", "大通西"}}));
  ASSERT_TRUE(BuildIndexSet(newSet.path(), {{"01101", "0600042", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ",
                                             "ｵｵﾄﾞｵﾘﾆｼ", "北海道", "札幌市中央区", "大通西"},
                                            {"01101", "0600041", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ",
                                             "ｵｵﾄﾞｵﾘﾋｶﾞｼ", "北海道", "札幌市中央区", "大通東"}}));
  // The commit an update makes: the set and both CSV files.
  std::vector<PlacedFile> renames;
  for (const char* name : files::kBuiltFiles) renames.push_back({TemporaryName(name), name});
  renames.push_back({kKenAllFile.staged, kKenAllFile.csv});
  renames.push_back({kJigyosyoFile.staged, kJigyosyoFile.csv});
  std::string journal;
  for (const PlacedFile& r : renames) journal += r.from + "\t" + r.to + "\n";

  // Every file of the folder with its bytes.
  const auto contents = [](const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("index-set.", 0) == 0 && name.find("lock") != std::string::npos) continue;
      out[name] = ReadFile(e.path().string());
    }
    return out;
  };
  // A folder with the old set and CSV files, and a run's files beside them: its new set and CSV
  // files under their temporary names, the first `renamed` of them already in place, with or
  // without the journal, and with the run's other temporaries.
  const auto folder = [&](const std::string& dir, std::size_t renamed, bool withJournal) {
    for (const char* name : files::kBuiltFiles) {
      WriteFile(dir + "/" + name, ReadFile(oldSet.File(name)));
      WriteFile(dir + "/" + TemporaryName(name), ReadFile(newSet.File(name)));
    }
    WriteFile(dir + "/" + kKenAllFile.csv, "old towns");
    WriteFile(dir + "/" + kJigyosyoFile.csv, "old offices");
    WriteFile(dir + "/" + kKenAllFile.staged, "new towns");
    WriteFile(dir + "/" + kJigyosyoFile.staged, "new offices");
    for (std::size_t i = 0; i < renamed; ++i) {
      std::filesystem::rename(dir + "/" + renames[i].from, dir + "/" + renames[i].to);
    }
    if (withJournal) WriteFile(dir + "/" + files::kCommitMarker, journal);
    if (!withJournal) {
      WriteFile(dir + "/" + files::kWork, "work");
      WriteFile(dir + "/" + kKenAllFile.download, "zip");
    }
  };
  std::map<std::string, std::string> oldFolder, newFolder;
  for (const char* name : files::kBuiltFiles) {
    oldFolder[name] = ReadFile(oldSet.File(name));
    newFolder[name] = ReadFile(newSet.File(name));
  }
  oldFolder[kKenAllFile.csv] = "old towns";
  oldFolder[kJigyosyoFile.csv] = "old offices";
  newFolder[kKenAllFile.csv] = "new towns";
  newFolder[kJigyosyoFile.csv] = "new offices";

  const struct {
    const char* name;
    std::size_t renamed;
    bool journal;
    // The writer holds the build lock: until the reader has waited this long, or for good (-1).
    int writerMs;
    const std::map<std::string, std::string>* after;  // nullptr: the folder stays as it was
  } cases[] = {
      {"killed after its journal", 0, true, 0, &newFolder},
      {"killed half-way through its renames", 5, true, 0, &newFolder},
      {"killed after its last rename", renames.size(), true, 0, &newFolder},
      {"killed while building", 0, false, 0, &oldFolder},
      {"renaming while the reader opens", 3, true, 100, &newFolder},
      {"building while the reader opens", 0, false, -1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    folder(dir.path(), c.renamed, c.journal);
    const auto before = contents(dir.path());
    FileLock writer;
    std::thread ends;
    if (c.writerMs != 0) {
      writer = FileLock::Acquire(dir.File(files::kBuildLock), FileLock::Mode::Exclusive,
                                 std::chrono::milliseconds(0));
      ASSERT_TRUE(writer.Held());
      if (c.writerMs > 0) {
        ends = std::thread([&writer, ms = c.writerMs] {
          std::this_thread::sleep_for(std::chrono::milliseconds(ms));
          writer.Release();
        });
      }
    }
    MemoryRegistryFactory registry;
    PointSettingsAt(registry, dir.path());
    RecordingSink sink;
    IndexReaders r(registry, sink);
    r.Sub_OpenSyori();
    if (ends.joinable()) ends.join();
    EXPECT_TRUE(r.IndexSetOpen());
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(contents(dir.path()), c.after ? *c.after : before);
    // The set opened is the one the folder holds once it is settled.
    const std::string& opened = (c.after == &newFolder ? newSet : oldSet).File(files::kKobetu);
    EXPECT_EQ(r.KobetuReader.FileSize, static_cast<std::int64_t>(ReadFile(opened).size()));
  }
}

// Runs every routine of the set with a spread of targets and keys; returns how many reads left
// the reader at its end.
int RunEveryRoutine(IndexReaders& r) {
  int eofs = 0;
  for (std::uint32_t v : {0u, 1u, 2u, 3u, 25u, 49u, 50u, 51u, 0xFFFFFFFFu}) {
    const std::string key = std::to_string(v);
    r.TodoufukenReader.Target = v;
    r.Sub_GetTodoufuken_Rec();
    r.Sub_GetNextTodoufuken_Rec();
    r.SichosonReader.Target = v;
    r.sub_GetSichosonDirect_rec();
    r.Sub_GetNextSichoson_Rec();
    r.KobetuReader.Target = v;
    r.sub_GetKobetuDirect_rec();
    r.ZyusyoReader.Target = v;
    r.Sub_GetZyusyo_Rec();
    r.ZyusyoSakuinReader.Target = v;
    r.Sub_GetZyusyoSakuin_Rec();
    r.Sub_GetNextZyusyoSakuin_Rec();
    r.YomiSakuinReader.Key = key;
    r.Sub_GetYomiSakuin_Rec();
    r.Sub_GetNextYomiSakuin_Rec();
    r.KobetuMeiSakuinReader.Key = key;
    r.Sub_GetKobetuMei_Sakuin_Rec();
    r.Sub_GetNextKobetuMei_Sakuin_Rec();
    r.YubinBangoReader.Key = key;
    r.Sub_GetYubinBango_Rec();
    r.Sub_GetNextYubinBango_Rec();
    eofs += r.TodoufukenReader.Eof + r.SichosonReader.Eof + r.KobetuReader.Eof +
            r.ZyusyoReader.Eof + r.ZyusyoSakuinReader.Eof + r.YomiSakuinReader.Eof +
            r.KobetuMeiSakuinReader.Eof + r.YubinBangoReader.Eof;
  }
  return eofs;
}

// Each set file of 50 records with keys in order, then damaged the same way in all eight files.
class DamagedSetTest : public ReaderTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void WriteHealthySet() {
    constexpr std::uint32_t n = 50;
    Write(files::kTodoufuken, Numbered<Todoufuken_Rec>(n));
    Write(files::kSichoson, Numbered<Sichoson_Rec>(n));
    Write(files::kKobetu, Numbered<Kobetu_Rec>(n));
    auto offices = Numbered<Zyusyo_Rec>(n);
    auto byCity = Numbered<ZyusyoSakuin_Rec>(n);
    auto byReading = Numbered<YomiSakuin_Rec>(n);
    auto byName = Numbered<KobetuMeiSakuin_Rec>(n);
    std::vector<YubinBango_Rec> byCode;
    for (std::uint32_t i = 0; i < n; ++i) {
      offices[i].KobetuNo.Set(i + 1);
      byCity[i].SichosonNo.Set(i + 1);
      byReading[i].KobetuKana.Set(std::to_string(10 + i));
      byName[i].KobetuMeiKey.Set(std::to_string(10 + i));
      byCode.push_back(CodeRec(i + 1, std::to_string(10 + i)));
    }
    Write(files::kZyusyo, offices);
    Write(files::kZyusyoSakuin, byCity);
    Write(files::kYomiSakuin, byReading);
    Write(files::kKobetuMeiSakuin, byName);
    Write(files::kYubinBango, byCode);
  }

  // Rewrites the record number of record i (from 0) in every file.
  void Renumber(std::uint32_t (*number)(std::uint32_t i)) {
    for (const char* name : files::kIndexSet) {
      std::string bytes = ReadFile(dir.File(name));
      const std::size_t len = RecordLength(name);
      for (std::size_t at = 0, i = 0; at + len <= bytes.size(); at += len, ++i) {
        U32Le no;
        no.Set(number(static_cast<std::uint32_t>(i)));
        std::copy(no.b, no.b + 4, bytes.begin() + static_cast<long>(at));
      }
      WriteFile(dir.File(name), bytes);
    }
  }

  static std::size_t RecordLength(const std::string& name) {
    if (name == files::kTodoufuken) return kRecLen<Todoufuken_Rec>;
    if (name == files::kSichoson) return kRecLen<Sichoson_Rec>;
    if (name == files::kKobetu) return kRecLen<Kobetu_Rec>;
    if (name == files::kZyusyo) return kRecLen<Zyusyo_Rec>;
    if (name == files::kZyusyoSakuin) return kRecLen<ZyusyoSakuin_Rec>;
    if (name == files::kYomiSakuin) return kRecLen<YomiSakuin_Rec>;
    if (name == files::kKobetuMeiSakuin) return kRecLen<KobetuMeiSakuin_Rec>;
    return kRecLen<YubinBango_Rec>;
  }
};

TEST_P(DamagedSetTest, EveryRoutineEndsWithoutCrashOrHang) {
  WriteHealthySet();
  const std::string damage = GetParam();
  std::mt19937 random(7);
  for (const char* name : files::kIndexSet) {
    const std::string path = dir.File(name);
    std::string bytes = ReadFile(path);
    if (damage == "missing") std::remove(path.c_str());
    if (damage == "empty") WriteFile(path, "");
    if (damage == "cut") WriteFile(path, bytes.substr(0, bytes.size() - 5));
    if (damage == "random") {
      for (char& c : bytes) c = static_cast<char>(random());
      WriteFile(path, bytes.substr(0, 1000));
    }
  }
  if (damage == "same numbers") Renumber([](std::uint32_t) { return 7u; });
  if (damage == "descending numbers") Renumber([](std::uint32_t i) { return 1000 - i; });
  // Differences twice the distance: without a bound the search steps between two records forever.
  if (damage == "doubled numbers") Renumber([](std::uint32_t i) { return 2 * i; });
  if (damage == "huge numbers") Renumber([](std::uint32_t i) { return 0xFFFFFFF0u + i; });

  IndexReaders& r = Open();
  const int eofs = RunEveryRoutine(r);
  if (damage == "missing" || damage == "empty") {
    EXPECT_EQ(eofs, 9 * 8);
  }
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedSetTest,
                         ::testing::Values("missing", "empty", "cut", "random", "same numbers",
                                           "descending numbers", "doubled numbers", "huge numbers"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

TEST_F(ReaderTest, SearchThatWouldCycleEndsAtTheEnd) {
  std::vector<YubinBango_Rec> recs;
  for (std::uint32_t i = 0; i < 5; ++i) recs.push_back(CodeRec(2 * i, std::string(1, 'a' + i)));
  Write(files::kYubinBango, recs);
  IndexReaders& r = Open();
  r.YubinBangoReader.Key = "b5";
  r.Sub_GetYubinBango_Rec();
  EXPECT_EQ(r.YubinBangoReader.Eof, 1);
}

}  // namespace
}  // namespace pomaret::test
