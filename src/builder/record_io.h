// How the builder writes every record: through a buffer, so a file costs a few large writes
// instead of one system call per record. The files come out the same as with one append per
// record; a failed write shows at the next append or at the flush.
#pragma once

#include <cstdint>
#include <vector>

#include "index/record_formats.h"
#include "platform/file_stream.h"

namespace pomaret {

class RecordAppender {
 public:
  RecordAppender(TFileStream& stream, std::size_t recLen);
  ~RecordAppender() = default;

  template <typename Rec>
  bool Append(const Rec& rec) {
    EncodeRecord(rec, Reserve());
    return ok_;
  }
  // Writes what is buffered; false when any write has failed.
  bool Flush();
  bool ok() const { return ok_; }

 private:
  std::uint8_t* Reserve();

  TFileStream& stream_;
  std::size_t recLen_;
  std::vector<std::uint8_t> buffer_;
  std::size_t used_ = 0;
  bool ok_ = true;
};

}  // namespace pomaret
