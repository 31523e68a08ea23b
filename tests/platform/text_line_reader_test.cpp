/*
 * Tests TextLineReader by writing content to a temporary file and collecting each line Next
 * returns until it reports anything other than Line.
 */
#include "platform/text_line_reader.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace pomaret {
namespace {

std::vector<std::string> LinesOf(const std::string& content) {
  test::TempDir dir;
  test::WriteFile(dir.File("t.csv"), content);
  TextLineReader reader(TFileStream::OpenRead(dir.File("t.csv")));
  std::vector<std::string> lines;
  std::string line;
  while (reader.Next(line) == TextLineReader::Status::Line) lines.push_back(line);
  return lines;
}

TEST(TextLineReader, SplitsAtCrLfAndLf) {
  using V = std::vector<std::string>;
  EXPECT_EQ(LinesOf(""), V{});
  EXPECT_EQ(LinesOf("a\r\nb\nc"), (V{"a", "b", "c"}));
  EXPECT_EQ(LinesOf("a\r\n\r\nb\r\n"), (V{"a", "", "b"}));
  // Only CR LF and LF end a line: a lone CR and a NUL byte stay in the line. A last line without a
  // newline is still returned, and a trailing newline adds no empty line.
  EXPECT_EQ(LinesOf("a\rb\r\n"), (V{"a\rb"})) << "a lone CR is content";
  EXPECT_EQ(LinesOf(std::string("a\0b\n", 4)), (V{std::string("a\0b", 3)}));
  EXPECT_EQ(LinesOf(","), (V{","}));
}

TEST(TextLineReader, LinesLongerThanItsBufferComeWhole) {
  // Two lines of 1 MiB each, the second with no newline, must both come back whole.
  const std::string big(1 << 20, 'x');
  const auto lines = LinesOf("s\r\n" + big + "\r\n" + big);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], big);
  EXPECT_EQ(lines[2], big);
}

TEST(TextLineReader, AFileThatCannotBeOpenedIsAnError) {
  // A null stream, which is what OpenRead gives for a file that does not open, makes Next report
  // Error.
  TextLineReader reader(nullptr);
  std::string line;
  EXPECT_EQ(reader.Next(line), TextLineReader::Status::Error);
}

}  // namespace
}  // namespace pomaret
