/*
 * Tests the file streams and file system helpers on real files in a temporary directory. It covers
 * TFileStream creating, reading and seeking; ReadAt on both the plain stream and the one from
 * OpenReadMapped; missing paths that do not open; FileSystem's case-insensitive name lookup; and
 * mapped streams whose file is cut short under them. Reads are all or nothing: ReadExact and
 * ReadAt fail rather than return fewer bytes.
 */
#include "platform/file_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/file_system.h"
#include "platform/mapped_file_stream.h"
#include "support/temp_dir.h"

namespace pomaret {
namespace {

TEST(FileStream, CreateTruncatesAndReadsBackByPosition) {
  test::TempDir dir;
  const std::string path = dir.File("f.uda");
  test::WriteFile(path, "old content that is longer");
  // Create truncates: the 26 bytes already in the file are gone, so Size is 0 before the write.
  auto out = TFileStream::Create(path);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->Size(), 0);
  ASSERT_TRUE(out->WriteExact("abcdef", 6));
  // The writer is destroyed before the file is opened again for reading.
  out.reset();

  auto in = TFileStream::OpenRead(path);
  ASSERT_TRUE(in);
  EXPECT_EQ(in->Size(), 6);
  char buf[3];
  // Seek returns the new position. From the end of 6 bytes, -2 gives 4; reading 2 bytes moves to
  // 6, and -4 from there gives 2.
  EXPECT_EQ(in->Seek(-2, SeekOrigin::End), 4);
  ASSERT_TRUE(in->ReadExact(buf, 2));
  EXPECT_EQ(std::string(buf, 2), "ef");
  EXPECT_EQ(in->Seek(-4, SeekOrigin::Current), 2);
  ASSERT_TRUE(in->ReadExact(buf, 3));
  EXPECT_EQ(std::string(buf, 3), "cde");
  // After reading cde the position is 5, leaving one byte where three are asked for. A seek of
  // -100 from there lands before the start and returns -1.
  EXPECT_FALSE(in->ReadExact(buf, 3)) << "a short read is a failed read";
  EXPECT_EQ(in->Seek(-100, SeekOrigin::Current), -1);
  EXPECT_FALSE(in->WriteExact("x", 1)) << "opened read-only";
}

// The read at an offset behaves alike on the plain and the mapped stream: the bytes there, the
// position just behind them, and no read before the start or past the end.
TEST(FileStream, ReadAtReadsThereOnBothKindsOfStream) {
  test::TempDir dir;
  const std::string path = dir.File("f.uda");
  test::WriteFile(path, "abcdef");
  // Both openers have the same type, returning unique_ptr<TFileStream>, so one loop checks the
  // plain and the mapped stream alike.
  for (auto open : {&TFileStream::OpenRead, &OpenReadMapped}) {
    const std::unique_ptr<TFileStream> in = open(path);
    ASSERT_TRUE(in);
    char buf[3];
    ASSERT_TRUE(in->ReadAt(2, buf, 3));
    EXPECT_EQ(std::string(buf, 3), "cde");
    EXPECT_EQ(in->Position(), 5);
    EXPECT_FALSE(in->ReadAt(-1, buf, 1));
    EXPECT_EQ(in->Position(), 5) << "a place before the start leaves the position";
    // Offset 4 plus 3 bytes reaches 7, past the 6-byte file.
    EXPECT_FALSE(in->ReadAt(4, buf, 3)) << "a short read is a failed read";
    ASSERT_TRUE(in->ReadAt(0, buf, 1));
    EXPECT_EQ(buf[0], 'a');
  }
}

TEST(FileStream, MissingFilesAndDirectoriesDoNotOpen) {
  test::TempDir dir;
  EXPECT_FALSE(TFileStream::OpenRead(dir.File("absent")));
  EXPECT_FALSE(TFileStream::OpenRead(dir.path()));
  EXPECT_FALSE(TFileStream::Create(dir.File("no/such/dir/f")));
}

TEST(FileSystem, FindsNamesIgnoringCaseExactSpellingFirst) {
  test::TempDir dir;
  FileSystem& fs = FileSystem::Default();
  // With no file present the lookup returns an empty name. With only KEN_ALL.CSV it returns that
  // spelling, and once ken_all.csv exists the exact spelling wins.
  EXPECT_EQ(fs.FindCaseInsensitive(dir.path(), "ken_all.csv"), "");
  test::WriteFile(dir.File("KEN_ALL.CSV"), "");
  EXPECT_EQ(fs.FindCaseInsensitive(dir.path(), "ken_all.csv"), "KEN_ALL.CSV");
  test::WriteFile(dir.File("ken_all.csv"), "");
  EXPECT_EQ(fs.FindCaseInsensitive(dir.path(), "ken_all.csv"), "ken_all.csv");
  std::filesystem::create_directory(dir.File("Jigyosyo.csv"));
  EXPECT_EQ(fs.FindCaseInsensitive(dir.path(), "jigyosyo.csv"), "") << "a directory is no file";
}

TEST(MappedFileStream, AFileCutShortWhileMappedFailsItsReadsOfTheLostPart) {
  test::TempDir dir;
  const std::string path = dir.File("f.uda");
  // The file is three pages long and is cut to one page while mapped, so a read at the start of
  // the third page lies beyond the new end.
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  test::WriteFile(path, std::string(3 * page, 'x'));
  auto in = OpenReadMapped(path);
  ASSERT_TRUE(in);
  std::filesystem::resize_file(path, page);
  char buf[16];
  // The seek to 2 * page still succeeds; only the read fails, and a second read there fails again.
  EXPECT_EQ(in->Seek(static_cast<std::int64_t>(2 * page), SeekOrigin::Beginning), 2 * page);
  EXPECT_FALSE(in->ReadExact(buf, sizeof buf)) << "its page is gone";
  EXPECT_FALSE(in->ReadExact(buf, sizeof buf)) << "and stays gone";
  // Bytes 8 to 24 lie in the first page, which the file still has, so they read as x. After a cut
  // to zero bytes the same read fails.
  in->Seek(8, SeekOrigin::Beginning);
  ASSERT_TRUE(in->ReadExact(buf, sizeof buf)) << "the part that is left still reads";
  EXPECT_EQ(std::string(buf, sizeof buf), std::string(sizeof buf, 'x'));
  std::filesystem::resize_file(path, 0);
  EXPECT_FALSE(in->ReadExact(buf, sizeof buf));
}

TEST(MappedFileStream, AReadAcrossTheCutFailsAndTheLostPartStaysLost) {
  test::TempDir dir;
  const std::string path = dir.File("f.uda");
  const auto page = static_cast<std::int64_t>(::sysconf(_SC_PAGESIZE));
  test::WriteFile(path, std::string(static_cast<std::size_t>(4 * page), 'x'));
  auto in = OpenReadMapped(path);
  ASSERT_TRUE(in);
  // Four pages are cut to two. Each case reads 16 bytes and should succeed only when all of them
  // lie below 2 * page. For example, 2 * page - 8 spans 8 bytes past the cut and fails, while 2 *
  // page - 16 ends exactly at the cut and reads.
  std::filesystem::resize_file(path, static_cast<std::uintmax_t>(2 * page));
  char buf[16];
  struct Case {
    std::int64_t at;
    bool reads;
    const char* why;
  };
  const Case cases[] = {
      {2 * page - 8, false, "half of it lies past the cut"},
      {3 * page + 8, false, "a later page, not touched before"},
      {2 * page + 64, false, "the first lost page, once more"},
      {2 * page - 16, true, "the last bytes before the cut"},
      {0, true, "the start"},
  };
  for (const Case& c : cases) {
    in->Seek(c.at, SeekOrigin::Beginning);
    EXPECT_EQ(in->ReadExact(buf, sizeof buf), c.reads) << c.why;
    if (c.reads) {
      EXPECT_EQ(std::string(buf, sizeof buf), std::string(sizeof buf, 'x')) << c.why;
    }
  }
}

}  // namespace
}  // namespace pomaret
