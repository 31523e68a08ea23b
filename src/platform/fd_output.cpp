#include "platform/fd_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pomaret {

bool FdOutput::Flush() {
  Collect();
  WriteAll(held_.data(), held_.size());
  held_.clear();
  return error_ == 0;
}

FdOutput::int_type FdOutput::overflow(int_type ch) {
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  const char c = traits_type::to_char_type(ch);
  return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
}

std::streamsize FdOutput::xsputn(const char* s, std::streamsize n) {
  Collect();
  if (error_ != 0) return 0;
  if (!byLine_ && n >= kWrittenAtOnce) {  // a whole listing: no copy of it is needed
    Flush();
    WriteAll(s, static_cast<std::size_t>(n));
  } else {
    held_.append(s, static_cast<std::size_t>(n));
    if (byLine_ && std::memchr(s, '\n', static_cast<std::size_t>(n))) Flush();
  }
  return error_ == 0 ? n : 0;
}

// Moves single characters put through the stream's own buffer into the held text. Line-by-line
// output gets no such buffer, so that every line end is seen.
void FdOutput::Collect() {
  if (error_ == 0) held_.append(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  if (!byLine_) setp(chunk_, chunk_ + sizeof chunk_);
}

void FdOutput::WriteAll(const char* data, std::size_t size) {
  for (std::size_t done = 0; done < size && error_ == 0;) {
    const ssize_t n = ::write(fd_, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error_ = errno;
    if (n == 0) error_ = EIO;  // a write that takes nothing would be retried for ever
    if (n > 0) done += static_cast<std::size_t>(n);
  }
}

}  // namespace pomaret
