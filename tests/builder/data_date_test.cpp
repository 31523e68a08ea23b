// The date of the postal data: taken from the newer input file when the set is built, kept beside
// the set without changing a byte of the eight index files, and read back for the version message.
#include "index/data_date.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <filesystem>

#include "builder_fixture.h"

namespace pomaret::test {
namespace {

void SetFileDate(const std::string& path, int year, int month, int day) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = 9;  // any hour of the day names the same date
  local.tm_isdst = -1;
  const utimbuf times{std::mktime(&local), std::mktime(&local)};
  ASSERT_EQ(::utime(path.c_str(), &times), 0);
}

const std::string kTown =
    KenLine("01101", "0600000", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼ", "ｱ", "北海道", "札幌市", "本町");
const std::string kOffice = OfficeLine("01101", "ｱ", "会社", "本町", "1", "0608790");

TEST(DataDate, TheNewerInputFileDatesTheSetAndTheIndexFilesDoNotChange) {
  TempDir dir;
  WriteFile(dir.File("ken_all.csv"), kTown);
  ASSERT_EQ(Build(dir.path()).outcome, BuildOutcome::Completed);
  const auto undated = SetBytes(dir.path());

  WriteFile(dir.File("KEN_ALL.CSV"), kTown);
  std::filesystem::remove(dir.File("ken_all.csv"));
  WriteFile(dir.File("jigyosyo.csv"), kOffice);
  SetFileDate(dir.File("KEN_ALL.CSV"), 2026, 5, 29);
  SetFileDate(dir.File("jigyosyo.csv"), 2026, 4, 30);
  ASSERT_EQ(Build(dir.path()).outcome, BuildOutcome::Completed);
  ASSERT_EQ(ReadDataDate(dir.path()), (DataDate{2026, 5, 29}));
  EXPECT_EQ(Cp932ToUtf8(DataDateLine(*ReadDataDate(dir.path()))), "郵便番号データ 2026年5月29日");

  SetFileDate(dir.File("jigyosyo.csv"), 2027, 1, 5);
  ASSERT_EQ(Build(dir.path()).outcome, BuildOutcome::Completed);
  EXPECT_EQ(ReadDataDate(dir.path()), (DataDate{2027, 1, 5}));

  // The same lines on other dates make the same index files.
  std::filesystem::remove(dir.File("jigyosyo.csv"));
  SetFileDate(dir.File("KEN_ALL.CSV"), 2001, 1, 1);
  ASSERT_EQ(Build(dir.path()).outcome, BuildOutcome::Completed);
  EXPECT_EQ(SetBytes(dir.path()), undated);
  EXPECT_EQ(ReadDataDate(dir.path()), (DataDate{2001, 1, 1}));
}

TEST(DataDate, ASetWithoutADateFileOrWithADamagedOneHasNoDate) {
  TempDir dir;
  EXPECT_EQ(ReadDataDate(dir.path()), std::nullopt);
  for (const char* text : {"", "2026-5-29\n", "2026-13-01\n", "2026-05-29 and more", "20260529"}) {
    WriteFile(dir.File(files::kDataDate), text);
    EXPECT_EQ(ReadDataDate(dir.path()), std::nullopt) << text;
  }
  WriteFile(dir.File(files::kDataDate), "2026-05-29\n");
  EXPECT_EQ(ReadDataDate(dir.path()), (DataDate{2026, 5, 29}));
  // A dead build's temporary is no set's date; the reader clears it away.
  const std::string temporary = dir.File(std::string(files::kDataDate) + files::kTemporarySuffix);
  WriteFile(temporary, "2026-06-30\n");
  EXPECT_EQ(ReadDataDate(dir.path()), (DataDate{2026, 5, 29}));
  EXPECT_FALSE(std::filesystem::exists(temporary));
  // A dead build's unfinished renames are finished first: the date is that build's set's.
  WriteFile(temporary, "2026-06-30\n");
  WriteFile(dir.File(files::kCommitMarker), "");
  EXPECT_EQ(ReadDataDate(dir.path()), (DataDate{2026, 6, 30}));
  EXPECT_FALSE(std::filesystem::exists(dir.File(files::kCommitMarker)));
}

}  // namespace
}  // namespace pomaret::test
