/*
 * Two batches are filled in turn on a helper thread while the recording thread holds the other
 * one. Next hands the held batch back by clearing its ready flag, then waits for the other. The
 * reader, the pending line and the counters are touched only by the filling thread. If no thread
 * can be had, Next fills batch 0 itself on the caller's thread.
 */
#include "builder/csv_line_feed.h"

#include <system_error>

namespace pomaret {

namespace {
// A batch's text, and its number of lines (empty lines take no text).
constexpr std::size_t kBatchBytes = std::size_t{1} << 18;
constexpr std::size_t kBatchLines = 4096;
}  // namespace

CsvLineFeed::CsvLineFeed(std::unique_ptr<TFileStream> stream) : reader_(std::move(stream)) {
  try {
    // The thread starts filling batch 0 at once. If it cannot be created, thread_ stays
    // unjoinable, and Next and the destructor test for that.
    thread_ = std::thread([this] { Produce(); });
  } catch (const std::system_error&) {
    // No second thread to be had: Next reads each batch itself.
  }
}

CsvLineFeed::~CsvLineFeed() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock so that the producer's wait sees it. A producer already inside Fill
    // finishes that batch before it checks again.
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void CsvLineFeed::Fill(Batch& batch) {
  batch.text.clear();
  batch.lines.clear();
  batch.last = false;
  if (batch.text.capacity() < kBatchBytes) batch.text.reserve(kBatchBytes);
  while (batch.lines.size() < kBatchLines) {
    if (!pending_) {
      const auto status = reader_.Next(line_);
      if (status != TextLineReader::Status::Line) {
        end_ = status == TextLineReader::Status::End ? End::Whole : End::ReadFailed;
        batch.last = true;
        return;
      }
      ++lineNumber_;
      encoding_ = ClassifyLine(line_);
      if (encoding_ != LineEncoding::Cp932) {
        end_ = End::NotCp932;
        batch.last = true;
        return;
      }
    }
    pending_ = false;
    if (batch.text.size() + line_.size() > batch.text.capacity()) {
      // The views of the lines already in the batch must not move: a longer line waits for the
      // next batch, which it may have to itself.
      if (!batch.lines.empty()) {
        pending_ = true;
        return;
      }
      // A line bigger than a whole batch gets a batch of its own. Moving the text here is harmless
      // because no view points into it yet.
      batch.text.reserve(line_.size());
    }
    const std::size_t at = batch.text.size();
    batch.text.append(line_);
    const std::string_view text(batch.text.data() + at, line_.size());
    batch.lines.push_back({text, SplitCsvLine(text)});
  }
}

void CsvLineFeed::Produce() {
  try {
    // next runs 0, 1, 0, …, the order in which Next takes the batches.
    for (int next = 0;; next ^= 1) {
      Batch& batch = batches_[next];
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || !batch.ready; });
        if (stop_) return;
      }
      Fill(batch);
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        batch.ready = true;
      }
      changed_.notify_all();
      if (batch.last) return;
    }
  } catch (...) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      error_ = std::current_exception();
    }
    changed_.notify_all();
  }
}

const std::vector<CsvLineFeed::Line>& CsvLineFeed::Next() {
  if (over_) return none_;
  if (!thread_.joinable()) {
    Fill(batches_[0]);
    over_ = batches_[0].last;
    return batches_[0].lines;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  // The batch handed out by the previous call goes back to the producer now, which is why its
  // lines are valid only until this call.
  if (taken_ >= 0) {
    batches_[taken_].ready = false;
    changed_.notify_all();
  }
  taken_ = taken_ == 0 ? 1 : 0;
  Batch& batch = batches_[taken_];
  changed_.wait(lock, [&] { return batch.ready || error_; });
  // Not ready means the producer threw, so its exception reaches the caller here instead of the
  // lines.
  if (!batch.ready) std::rethrow_exception(error_);
  over_ = batch.last;
  return batch.lines;
}

}  // namespace pomaret
