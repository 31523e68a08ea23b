/*
 * RecordAppender hands out record-sized slots in a buffer of 2048 records and writes a full buffer
 * before handing out the next slot. The stream is placed at its end first, and a failed write
 * stays recorded in ok_.
 */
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
  // Once a write has failed, later flushes drop the buffered records without writing them, and
  // every later call reports false.
  if (used_ > 0 && ok_) ok_ = stream_.WriteExact(buffer_.data(), used_);
  used_ = 0;
  return ok_;
}

}  // namespace pomaret
