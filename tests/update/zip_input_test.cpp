// The builder fed through the published-data input: the folder's CSV files, its archives read in
// place, the carried archives; the same set whichever way the same data comes in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "builder/builder_fixture.h"
#include "builder/builder_texts.h"
#include "index/data_date.h"
#include "support/real_data.h"
#include "support/zip_fixture.h"
#include "update/published_input.h"
#include "update/update_texts.h"
#include "update/zip_member.h"

namespace pomaret::test {
namespace {

namespace t = builder_text;
namespace u = update_text;

std::string Sample(const char* name) {
  return ReadFile(std::string(POMARET_SAMPLE_DIR) + "/" + name);
}

// Runs one build of dir with a fresh in-memory registry whose settings key is created first, fed
// through a PublishedDataInput over carriedDir, and returns the outcome together with the observer
// that saw the run's statuses and messages; the tests pass an empty carriedDir when no carried
// archives should be used.
BuildResult BuildFrom(const std::string& dir, const std::string& carriedDir) {
  MemoryRegistryFactory registry;
  registry.CreateSettingsKey();
  BuildResult r{};
  IndexBuilderRun run(FileSystem::Default(), registry, r.observer, dir);
  PublishedDataInput input(carriedDir);
  run.SetInput(input);
  r.outcome = run.Run();
  return r;
}

// The published archives' shape: upper-case member names.
void WriteArchives(const std::string& dir, const std::string& kenAll, const std::string& offices) {
  // The members hold the same CSV text as the other cases' plain files, so the sets they build can
  // be compared byte for byte.
  WriteZip(dir + "/ken_all.zip", {{"KEN_ALL.CSV", kenAll}});
  WriteZip(dir + "/jigyosyo.zip", {{"JIGYOSYO.CSV", offices}});
}

TEST(ZipInput, EachWayInMakesTheSameSetAndItsStatusNamesTheInput) {
  TempDir reference, carried;
  WriteFile(reference.File("ken_all.csv"), Sample("ken_all.csv"));
  WriteFile(reference.File("jigyosyo.csv"), Sample("jigyosyo.csv"));
  // Build, not BuildFrom, of plain lower-case CSV files gives the reference set that every way in
  // must match.
  ASSERT_EQ(Build(reference.path()).outcome, BuildOutcome::Completed);
  WriteArchives(carried.path(), Sample("ken_all.csv"), Sample("jigyosyo.csv"));

  // The status label for carried archives is this code page 932 prefix, then the carried folder's
  // path, then the archive's name after a slash.
  const std::string inCarried = Utf8ToCp932("同梱データ ") + carried.path();
  struct Case {
    const char* name;
    // A plain function pointer takes only captureless lambdas, which is why each prepare calls
    // Sample itself rather than capturing text.
    void (*prepare)(const std::string& dir);
    std::string kenAllLabel, jigyosyoLabel;
  };
  const Case cases[] = {
      {"CSV files in upper case",
       [](const std::string& dir) {
         WriteFile(dir + "/KEN_ALL.CSV", Sample("ken_all.csv"));
         WriteFile(dir + "/JIGYOSYO.CSV", Sample("jigyosyo.csv"));
       },
       "KEN_ALL.CSV", "JIGYOSYO.CSV"},
      {"archives in the folder",
       [](const std::string& dir) {
         WriteArchives(dir, Sample("ken_all.csv"), Sample("jigyosyo.csv"));
       },
       "ken_all.zip", "jigyosyo.zip"},
      {"nothing in the folder", [](const std::string&) {}, inCarried + "/ken_all.zip",
       inCarried + "/jigyosyo.zip"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    c.prepare(dir.path());
    const BuildResult r = BuildFrom(dir.path(), carried.path());
    ASSERT_EQ(r.outcome, BuildOutcome::Completed) << c.name;
    // Every case must produce the whole reference set, whichever input it read.
    EXPECT_EQ(SetBytes(dir.path()), SetBytes(reference.path())) << c.name;
    const auto statuses = r.observer.Statuses();
    ASSERT_GE(statuses.size(), 2u) << c.name;
    // The first two statuses each name a phase and then its input in full-width parentheses, so
    // the archive case expects the town-area phase text followed by （ken_all.zip）.
    EXPECT_EQ(statuses[0], t::kPhaseKenAll + Utf8ToCp932("（") + c.kenAllLabel + Utf8ToCp932("）"))
        << c.name;
    EXPECT_EQ(statuses[1],
              t::kPhaseJigyosyo + Utf8ToCp932("（") + c.jigyosyoLabel + Utf8ToCp932("）"))
        << c.name;
  }
}

TEST(ZipInput, TheFolderComesBeforeItsArchivesAndBothBeforeTheCarriedOnes) {
  TempDir carried;
  const std::string one = Sample("ken_all.csv");
  // Keeps only the sample's first record with its newline: one town area.
  const std::string firstLine = one.substr(0, one.find('\n') + 1);
  // The carried town-area archive holds the sample twice, so reading it would give a count that
  // differs from the folder's.
  WriteArchives(carried.path(), one + one, Sample("jigyosyo.csv"));
  const auto entries = [](const std::string& dir) {
    // Counts the records in the built set's Kobetu file.
    return ReadRecords<Kobetu_Rec>(dir + "/" + files::kKobetu).size();
  };

  {  // The CSV wins over the archive beside it.
    TempDir dir;
    WriteFile(dir.File("ken_all.csv"), firstLine);
    WriteArchives(dir.path(), one, Sample("jigyosyo.csv"));
    ASSERT_EQ(BuildFrom(dir.path(), carried.path()).outcome, BuildOutcome::Completed);
    // Had the folder's ken_all.zip been read instead of the one-line CSV beside it, the whole
    // sample's town areas would be counted, not one.
    EXPECT_EQ(entries(dir.path()), 1u + 5u) << "one town area and the archive's offices";
  }
  {  // The folder's own town areas are never joined with the carried offices.
    TempDir dir;
    WriteFile(dir.File("ken_all.csv"), firstLine);
    const BuildResult r = BuildFrom(dir.path(), carried.path());
    ASSERT_EQ(r.outcome, BuildOutcome::Completed);
    EXPECT_EQ(entries(dir.path()), 1u);
    // The second message is the missing-offices notice, so the carried office archive was not used
    // to fill the gap.
    EXPECT_EQ(r.observer.Messages()[1], t::kNoJigyosyo);
  }
  {  // With no carried archives an empty folder is refused as before.
    TempDir dir;
    const BuildResult r = BuildFrom(dir.path(), "");
    EXPECT_EQ(r.outcome, BuildOutcome::Refused);
    // Exactly two messages, start and no town areas, so nothing else is reported before the
    // refusal.
    EXPECT_EQ(r.observer.Messages(), (std::vector<std::string>{t::kStart, t::kNoKenAll}));
  }
}

// Whether a build would read an archive, which decides whether a program that cannot load
// libarchive hands the build on.
TEST(ZipInput, ReadsArchivesWhenTheBuildWouldOpenOne) {
  TempDir carried;
  WriteArchives(carried.path(), Sample("ken_all.csv"), Sample("jigyosyo.csv"));
  struct Case {
    const char* name;
    std::vector<const char*> files;
    bool withCarried, archives;
  };
  const Case cases[] = {
      {"both CSV files", {"KEN_ALL.CSV", "jigyosyo.csv"}, true, false},
      {"the town areas alone, carried archives unused", {"ken_all.csv"}, true, false},
      {"a CSV file and the other's archive", {"ken_all.csv", "jigyosyo.zip"}, true, true},
      {"the folder's archives", {"ken_all.zip", "jigyosyo.zip"}, false, true},
      {"nothing, with carried archives", {}, true, true},
      {"nothing at all", {}, false, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // Empty files are enough, since only the names present in the folder should decide the answer;
    // the first case shows upper- and lower-case CSV names both count.
    for (const char* name : c.files) WriteFile(dir.File(name), "");
    PublishedDataInput input(c.withCarried ? carried.path() : "");
    // A folder CSV for the town areas alone leaves the carried archives unused, matching the build
    // that does not join folder town areas with carried offices.
    EXPECT_EQ(input.ReadsArchives(FileSystem::Default(), dir.path()), c.archives) << c.name;
  }
}

// A bad archive in the folder fails the run, saying what is wrong with it, and keeps the set.
TEST(ZipInput, ABadArchiveFailsTheRunAndKeepsThePreviousSet) {
  struct Case {
    const char* name;
    void (*write)(const std::string& path);
    std::string message;
  };
  const Case cases[] = {
      {"a foreign archive",
       [](const std::string& p) {
         WriteZip(p, {{"readme.txt", "hello"}});
       },
       u::kNoMember},
      {"the other file's archive",
       [](const std::string& p) {
         WriteZip(p, {{"JIGYOSYO.CSV", Sample("jigyosyo.csv")}});
       },
       u::kNoMember},
      {"an HTML page", [](const std::string& p) { WriteFile(p, "<html><body>404</body></html>"); },
       u::NotZipText("HTML")},
      {"a gzip file", [](const std::string& p) { WriteFile(p, std::string("\x1f\x8b\x08\0", 4)); },
       u::NotZipText("gzip")},
      {"a tar file",
       [](const std::string& p) {
         // A 1024-byte block with a member name at offset 0 and the ustar mark at offset 257, the
         // layout of a tar header.
         std::string block(1024, '\0');
         block.replace(0, 11, "KEN_ALL.CSV");
         block.replace(257, 5, "ustar");
         WriteFile(p, block);
       },
       u::NotZipText("tar")},
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       u::kCannotOpenArchive},
      {"a zip bomb",
       [](const std::string& p) { WriteZeroZip(p, "KEN_ALL.CSV", kMaxMemberBytes + 1); },
       u::kTooLarge},
      {"a damaged member",
       [](const std::string& p) {
         WriteZip(p, {{"KEN_ALL.CSV", Sample("ken_all.csv")}});
         std::string bytes = ReadFile(p);
         // XOR with 0x55 changes the byte whatever its value was.
         bytes[bytes.size() / 2] ^= 0x55;  // inside the deflated data
         WriteFile(p, bytes);
       },
       u::kDamaged},
      {"a stored member with a changed byte",
       [](const std::string& p) {
         // Longer than one read of the lines, so that the changed byte is read long before the
         // checksum at the member's end.
         std::string csv;
         for (int i = 0; i < 100; ++i) csv += Sample("ken_all.csv");
         // The third argument stores the member uncompressed, so the changed byte reaches the line
         // reader as it is.
         WriteZip(p, {{"KEN_ALL.CSV", csv}}, true);
         std::string bytes = ReadFile(p);
         bytes[200] = '\xff';  // no code page 932 byte
         WriteFile(p, bytes);
       },
       u::kDamaged},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // A good set is built from a plain CSV, and the CSV is then removed so that the bad archive is
    // the folder's only town-area input.
    WriteFile(dir.File("ken_all.csv"), Sample("ken_all.csv"));
    ASSERT_EQ(Build(dir.path()).outcome, BuildOutcome::Completed);
    std::remove(dir.File("ken_all.csv").c_str());
    // The set is captured before the bad archive is written, so the check below shows that the
    // failed run left it untouched.
    const auto before = SetBytes(dir.path());
    c.write(dir.File("ken_all.zip"));
    const BuildResult r = BuildFrom(dir.path(), "");
    EXPECT_EQ(r.outcome, BuildOutcome::Failed) << c.name;
    // The last message is the case's text followed by the archive's full path; on failure it is
    // printed in UTF-8 for reading.
    EXPECT_EQ(r.observer.Messages().back(), c.message + Utf8ToCp932(dir.File("ken_all.zip")))
        << c.name << ": " << Cp932ToUtf8(r.observer.Messages().back());
    EXPECT_EQ(SetBytes(dir.path()), before) << c.name;
  }
}

// Opens the member and reads it to its end: Damaged when a read fails after a good open.
ZipError ReadMember(const std::string& path, const std::string& member) {
  ZipError error = ZipError::None;
  const auto stream = OpenZipMember(path, member, &error);
  // A stream must come back exactly when no error is reported.
  EXPECT_EQ(stream != nullptr, error == ZipError::None) << path;
  if (!stream) return error;
  // The buffer holds the member's full size, so ReadExact reads to the end, where a cut archive or
  // a bad checksum shows up as Damaged.
  std::string bytes(static_cast<std::size_t>(stream->Size()), '\0');
  return stream->ReadExact(bytes.data(), bytes.size()) ? ZipError::None : ZipError::Damaged;
}

TEST(ZipMember, TellsWhyAnArchiveCannotBeRead) {
  TempDir dir;
  const std::string good = dir.File("good.zip");
  // The member sits after another one and has mixed-case letters, so the lookup for ken_all.csv
  // must pass over readme.txt and ignore case.
  WriteZip(good, {{"readme.txt", "x"}, {"Ken_All.Csv", Sample("ken_all.csv")}});
  const std::string bytes = ReadFile(good);
  // The first half of a good archive; reading the member from it is expected to report Damaged.
  WriteFile(dir.File("cut.zip"), bytes.substr(0, bytes.size() / 2));
  WriteFile(dir.File("page.zip"), "<!DOCTYPE html><html></html>");
  WriteZeroZip(dir.File("bomb.zip"), "KEN_ALL.CSV", kMaxMemberBytes + 1);
  const struct {
    const char* file;
    const char* member;
    ZipError error;
  } cases[] = {
      {"good.zip", "ken_all.csv", ZipError::None},
      {"good.zip", "jigyosyo.csv", ZipError::NoMember},
      {"missing.zip", "ken_all.csv", ZipError::CannotOpen},
      {"page.zip", "ken_all.csv", ZipError::NotZip},
      {"cut.zip", "ken_all.csv", ZipError::Damaged},
      {"bomb.zip", "ken_all.csv", ZipError::TooLarge},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadMember(dir.File(c.file), c.member), c.error) << c.file << " " << c.member;
  }
}

TEST(ZipInput, ThePublishedArchivesReadInPlaceMakeTheSetTheirCsvFilesMake) {
  TempDir unzipped, zipped;
  std::string why;
  // The test is skipped, with the reason, when the real published data cannot be unpacked.
  if (!UnzipRealData(unzipped.path(), why)) GTEST_SKIP() << "skipped: " << why;
  ASSERT_EQ(Build(unzipped.path()).outcome, BuildOutcome::Completed);
  // The real archives as the carried ones: the folder itself is empty.
  const BuildResult r = BuildFrom(zipped.path(), RealDataDir());
  ASSERT_EQ(r.outcome, BuildOutcome::Completed);
  EXPECT_EQ(ReadRecords<Kobetu_Rec>(zipped.File(files::kKobetu)).size(), 147241u);
  // EXPECT_TRUE on the comparison reports a mismatch without printing both sets.
  EXPECT_TRUE(SetBytes(zipped.path()) == SetBytes(unzipped.path()));
  // Read in place, the data is dated as its archive members are, as unpacking dates the files.
  const std::optional<DataDate> date = ReadDataDate(zipped.path());
  ASSERT_TRUE(date.has_value());
  // The date read from the in-place build must equal the one from the unpacked files.
  EXPECT_EQ(date, ReadDataDate(unzipped.path()));
}

}  // namespace
}  // namespace pomaret::test
