// A std::ostream's buffer over a file descriptor that keeps the first failed write: standard
// output and error of pomaret-cli, and a batch's result file. Once a write has failed nothing more
// is written, and the stream goes bad at the next write or flush, so that a long run writing to
// a full disk or a closed pipe stops there instead of answering on into nothing.
#pragma once

#include <streambuf>
#include <string>

namespace pomaret {

class FdOutput final : public std::streambuf {
 public:
  // `byLine`: every whole line leaves at once (messages that a person watches); else the text is
  // held until a flush, and large writes go straight through.
  FdOutput(int fd, bool byLine) : fd_(fd), byLine_(byLine) { Collect(); }
  ~FdOutput() override { Flush(); }
  FdOutput(const FdOutput&) = delete;
  FdOutput& operator=(const FdOutput&) = delete;

  // Writes what is held; false when this or an earlier write failed.
  bool Flush();
  // errno of the first write that failed, 0 while none has.
  int Error() const { return error_; }
  // Fails every write from now on with `error`: a descriptor that only stands in for one the
  // program was started without.
  void FailWith(int error) { error_ = error; }

 protected:
  int_type overflow(int_type ch) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override { return Flush() ? 0 : -1; }

 private:
  void Collect();
  void WriteAll(const char* data, std::size_t size);

  static constexpr std::streamsize kWrittenAtOnce = 4096;
  int fd_;
  bool byLine_;
  int error_ = 0;
  std::string held_;
  char chunk_[512];
};

}  // namespace pomaret
