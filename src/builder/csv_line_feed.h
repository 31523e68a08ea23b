// The lines of one input file, read, checked for their encoding and split on a helper thread one
// batch ahead of the thread that records them: the two halves of the reading cost about the same,
// so the reading takes about half as long on two cores. Lines come out in file order and up to
// the first line that cannot be used, exactly as a loop reading one line after the other would
// hand them over, so the run reports the same failure after the same records.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "builder/csv_split.h"
#include "builder/input_encoding.h"
#include "platform/file_stream.h"
#include "platform/text_line_reader.h"

namespace pomaret {

class CsvLineFeed {
 public:
  struct Line {
    std::string_view text;
    SplitLine fields;  // views into `text`
  };
  enum class End {
    Whole,       // every line was handed over
    ReadFailed,  // the file could not be read on
    NotCp932,    // line badLine() is not code page 932 text (encoding() says what it is)
  };

  explicit CsvLineFeed(std::unique_ptr<TFileStream> stream);
  // Stops the reading wherever it is: the records may end before the file does.
  ~CsvLineFeed();
  CsvLineFeed(const CsvLineFeed&) = delete;
  CsvLineFeed& operator=(const CsvLineFeed&) = delete;

  // The next lines, each checked and split, valid until the next call; empty when the lines are
  // over, end() then saying why. An exception of the reading thread is thrown again here.
  const std::vector<Line>& Next();
  End end() const { return end_; }
  LineEncoding encoding() const { return encoding_; }
  std::uint64_t badLine() const { return lineNumber_; }

 private:
  struct Batch {
    std::string text;
    std::vector<Line> lines;
    bool last = false;  // no batch follows
    bool ready = false;
  };

  // Reads lines into `batch` until it is full or the file ends.
  void Fill(Batch& batch);
  void Produce();

  TextLineReader reader_;
  std::string line_;
  bool pending_ = false;  // line_ was read and checked but did not fit into the last batch
  std::uint64_t lineNumber_ = 0;
  End end_ = End::Whole;
  LineEncoding encoding_ = LineEncoding::Cp932;

  Batch batches_[2];
  int taken_ = -1;  // the batch the recording thread holds
  bool over_ = false;
  const std::vector<Line> none_;

  std::mutex mutex_;
  std::condition_variable changed_;
  bool stop_ = false;
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace pomaret
