/*
 * Tests drive a CsvLineFeed from an in-memory byte stream that can refuse or throw on reads past a
 * chosen offset. They call Next until it hands back an empty batch, collecting each line's text
 * and split code in order. Afterwards they check the end state, and the bad line number when the
 * end is NotCp932. Bytes stands in for file reads, and FeedAll is the shared loop that every test
 * but the early-exit one goes through.
 */
#include "builder/csv_line_feed.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace pomaret {
namespace {

// The bytes of a file, whose reads fail once `readable` bytes have been read, or throw.
class Bytes final : public TFileStream {
 public:
  enum class Fault { None, Fails, Throws };
  Bytes(std::string bytes, std::size_t readable, Fault fault)
      : TFileStream(-1), bytes_(std::move(bytes)), readable_(readable), fault_(fault) {}
  std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
  bool ReadExact(void* buffer, std::size_t count) override {
    const auto at = static_cast<std::size_t>(position_);
    // A read is refused whole if any byte of it lies past readable_; e.g. readable 10, position 8,
    // count 4 gives 12 > 10 and fails. Fault None never refuses, whatever readable_ holds.
    if (fault_ != Fault::None && at + count > readable_) {
      if (fault_ == Fault::Throws) throw std::runtime_error("read");
      return false;
    }
    bytes_.copy(static_cast<char*>(buffer), count, at);
    position_ += static_cast<std::int64_t>(count);
    return true;
  }

 private:
  std::string bytes_;
  std::size_t readable_;
  Fault fault_;
};

struct Fed {
  std::vector<std::string> lines;
  std::vector<std::string> codes;
  CsvLineFeed::End end;
  std::uint64_t badLine = 0;
};

Fed FeedAll(std::string bytes, std::size_t readable = 0, Bytes::Fault fault = Bytes::Fault::None) {
  CsvLineFeed feed(std::make_unique<Bytes>(std::move(bytes), readable, fault));
  Fed fed;
  for (;;) {
    // An empty batch is the only signal that the feed has finished, so the loop stops there.
    const auto& lines = feed.Next();
    if (lines.empty()) break;
    for (const auto& line : lines) {
      fed.lines.emplace_back(line.text);
      fed.codes.emplace_back(line.fields.code);
    }
  }
  fed.end = feed.end();
  // badLine is read only for a NotCp932 end.
  if (fed.end == CsvLineFeed::End::NotCp932) fed.badLine = feed.badLine();
  return fed;
}

// Lines enough for several batches, among them runs of empty lines and a line longer than a batch.
std::vector<std::string> ManyLines() {
  std::vector<std::string> lines;
  for (int i = 0; i < 30000; ++i) {
    lines.push_back(i % 7 == 0 ? std::string() : std::to_string(i) + ",\"\x82\xa0\",\"x\",");
  }
  // This single 600000-byte line is the one meant to be longer than a batch.
  lines[12345] = std::string(600000, 'z') + ",";
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string bytes;
  // Every line, the last too, ends in CRLF, and the expected lines carry no terminator.
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

TEST(CsvLineFeed, HandsOverEveryLineSplitAndInFileOrderAcrossBatches) {
  const auto lines = ManyLines();
  const Fed fed = FeedAll(Joined(lines));
  EXPECT_EQ(fed.end, CsvLineFeed::End::Whole);
  ASSERT_EQ(fed.lines, lines);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The code handed over with each line must match what SplitCsvLine gives for the same text.
    ASSERT_EQ(fed.codes[i], SplitCsvLine(lines[i]).code) << i;
  }
}

TEST(CsvLineFeed, StopsAtTheFirstLineThatCannotBeUsedAfterHandingOverTheLinesBefore) {
  auto lines = ManyLines();
  const std::string bytes = Joined(lines);
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t readable;
    CsvLineFeed::End end;
    std::size_t linesBefore;
  } cases[] = {
      {"a byte code page 932 does not have", Joined({"a", "b", "\xFD", "c"}), 0,
       CsvLineFeed::End::NotCp932, 2},
      {"UTF-8 text, far into the file",
       [&] {
         auto utf8 = lines;
         utf8[20000] = "1,\"\xE3\x81\x82\",";
         return Joined(utf8);
       }(),
       0, CsvLineFeed::End::NotCp932, 20000},
      {"a read failing after the first batches", bytes, bytes.size() / 2,
       CsvLineFeed::End::ReadFailed, 0},
  };
  for (const auto& c : cases) {
    const Fed fed =
        FeedAll(c.bytes, c.readable, c.readable ? Bytes::Fault::Fails : Bytes::Fault::None);
    EXPECT_EQ(fed.end, c.end) << c.what;
    if (c.end == CsvLineFeed::End::NotCp932) {
      // badLine counts from 1: the "\xFD" line is third, after two good lines.
      EXPECT_EQ(fed.badLine, c.linesBefore + 1) << c.what;
      EXPECT_EQ(fed.lines.size(), c.linesBefore) << c.what;
    } else {
      // For a read failure only a prefix is required: more than 1000 lines, each equal to the
      // original at its position.
      EXPECT_GT(fed.lines.size(), 1000u) << c.what;
      EXPECT_TRUE(std::equal(fed.lines.begin(), fed.lines.end(), lines.begin())) << c.what;
    }
  }
}

TEST(CsvLineFeed, EndsCleanlyWhenLeftEarlyOrWhenTheReadingThrows) {
  {
    CsvLineFeed feed(std::make_unique<Bytes>(Joined(ManyLines()), 0, Bytes::Fault::None));
    // Only one batch is taken before the feed is destroyed mid-file.
    EXPECT_FALSE(feed.Next().empty());
  }  // the reading thread is stopped, not waited for to the end of the file
  const std::string bytes = Joined(ManyLines());
  // The exception thrown by ReadExact must come out of the feeding loop as the same runtime_error.
  EXPECT_THROW(FeedAll(bytes, bytes.size() / 2, Bytes::Fault::Throws), std::runtime_error);
}

}  // namespace
}  // namespace pomaret
