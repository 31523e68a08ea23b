/*
 * Hands out a file's lines from one buffer holding the bytes not yet returned, [begin_, end_).
 * Next searches them for LF and, finding none, has Fill slide them to the front, grow the buffer
 * when it is full and read more. The size is read once, and a missing stream or a negative size
 * marks the reader failed.
 */
#include "platform/text_line_reader.h"

#include <algorithm>
#include <cstring>

namespace pomaret {

namespace {
constexpr std::size_t kChunk = 1 << 16;
}

TextLineReader::TextLineReader(std::unique_ptr<TFileStream> stream)
    : stream_(std::move(stream)), buffer_(kChunk) {
  const std::int64_t size = stream_ ? stream_->Size() : -1;
  failed_ = size < 0;
  remaining_ = std::max<std::int64_t>(size, 0);
}

bool TextLineReader::Fill() {
  if (remaining_ == 0 || failed_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // Doubling happens only when unread bytes fill the whole buffer, so a single line longer than 64
  // KiB grows it to fit.
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  const auto want = static_cast<std::size_t>(
      std::min<std::int64_t>(remaining_, static_cast<std::int64_t>(buffer_.size() - end_)));
  if (!stream_->ReadExact(buffer_.data() + end_, want)) {
    failed_ = true;
    return false;
  }
  end_ += want;
  remaining_ -= static_cast<std::int64_t>(want);
  return true;
}

TextLineReader::Status TextLineReader::Next(std::string& line) {
  std::size_t scanned = begin_;
  for (;;) {
    const char* base = buffer_.data();
    const void* lf = std::memchr(base + scanned, '\n', end_ - scanned);
    if (lf) {
      std::size_t stop = static_cast<std::size_t>(static_cast<const char*>(lf) - base);
      const std::size_t next = stop + 1;
      if (stop > begin_ && base[stop - 1] == '\r') --stop;
      line.assign(base + begin_, stop - begin_);
      begin_ = next;
      return Status::Line;
    }
    // Kept relative to begin_ because Fill moves the bytes. With begin_ 10 and end_ 100 this gives
    // 90, and after Fill sets begin_ to 0 the search resumes at 90 rather than rescanning.
    scanned = end_ - begin_;
    if (!Fill()) break;
    scanned += begin_;
  }
  if (failed_) return Status::Error;
  if (begin_ == end_) return Status::End;
  // The last line of a file need not end in a line end.
  line.assign(buffer_.data() + begin_, end_ - begin_);
  begin_ = end_;
  return Status::Line;
}

}  // namespace pomaret
