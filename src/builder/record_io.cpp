#include "builder/record_io.h"

#include <algorithm>

namespace pomaret {

namespace {
constexpr std::size_t kBufferRecords = 2048;
}

RecordAppender::RecordAppender(TFileStream& stream, std::size_t recLen)
    : stream_(stream), recLen_(recLen), buffer_(recLen * kBufferRecords) {
  stream_.Seek(0, SeekOrigin::End);
}

std::uint8_t* RecordAppender::Reserve() {
  if (used_ + recLen_ > buffer_.size()) Flush();
  std::uint8_t* p = buffer_.data() + used_;
  used_ += recLen_;
  return p;
}

bool RecordAppender::Flush() {
  if (used_ > 0 && ok_) ok_ = stream_.WriteExact(buffer_.data(), used_);
  used_ = 0;
  return ok_;
}

RecordScanner::RecordScanner(TFileStream& stream, std::size_t recLen, std::uint64_t count)
    : stream_(stream), recLen_(recLen), left_(count), buffer_(recLen * kBufferRecords) {
  stream_.Seek(0, SeekOrigin::Beginning);
}

const std::uint8_t* RecordScanner::NextBytes() {
  if (failed_) return nullptr;
  if (pos_ == filled_) {
    if (left_ == 0) return nullptr;
    const std::uint64_t n = std::min<std::uint64_t>(left_, kBufferRecords);
    filled_ = static_cast<std::size_t>(n) * recLen_;
    pos_ = 0;
    if (!stream_.ReadExact(buffer_.data(), filled_)) {
      failed_ = true;
      return nullptr;
    }
    left_ -= n;
  }
  const std::uint8_t* p = buffer_.data() + pos_;
  pos_ += recLen_;
  return p;
}

}  // namespace pomaret
