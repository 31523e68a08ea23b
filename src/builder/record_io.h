// Sequential record access for the builder's passes: records go through a buffer, so a pass costs
// a few large reads or writes instead of one system call per record. The files come out the same
// as with one append per record.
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

class RecordScanner {
 public:
  // Reads `count` records from the start of `stream`.
  RecordScanner(TFileStream& stream, std::size_t recLen, std::uint64_t count);

  // False at the end or when a read failed (then failed() is true).
  template <typename Rec>
  bool Next(Rec& rec) {
    const std::uint8_t* p = NextBytes();
    if (!p) return false;
    DecodeRecord(p, rec);
    return true;
  }
  bool failed() const { return failed_; }

 private:
  const std::uint8_t* NextBytes();

  TFileStream& stream_;
  std::size_t recLen_;
  std::uint64_t left_;
  std::vector<std::uint8_t> buffer_;
  std::size_t pos_ = 0;
  std::size_t filled_ = 0;
  bool failed_ = false;
};

}  // namespace pomaret
