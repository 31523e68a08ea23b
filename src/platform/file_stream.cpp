#include "platform/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pomaret {

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

int OpenFileForReading(const std::string& path, std::int64_t& size) {
  // Non-blocking, so that a FIFO under the name cannot hold the open (and every lock the caller
  // holds) for ever; only a regular file is kept, and then reads block as usual.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  size = st.st_size;
  return fd;
}

std::unique_ptr<TFileStream> TFileStream::OpenRead(const std::string& path) {
  std::int64_t size = 0;
  const int fd = OpenFileForReading(path, size);
  if (fd < 0) return nullptr;
  return std::unique_ptr<TFileStream>(new TFileStream(fd));
}

std::unique_ptr<TFileStream> TFileStream::Create(const std::string& path) {
  // Whatever stands under the name goes first, and the new file is made only where nothing is:
  // a link planted there (or between the two calls) fails the create instead of sending the
  // bytes to its target.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return nullptr;
  const int fd =
      ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return nullptr;
  return std::unique_ptr<TFileStream>(new TFileStream(fd));
}

std::int64_t TFileStream::Seek(std::int64_t offset, SeekOrigin origin) {
  std::int64_t base = 0;
  if (origin == SeekOrigin::Current) base = position_;
  if (origin == SeekOrigin::End) {
    base = Size();
    if (base < 0) return -1;
  }
  const std::int64_t target = base + offset;
  if (target < 0) return -1;
  position_ = target;
  return position_;
}

std::int64_t TFileStream::Size() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

bool TFileStream::ReadExact(void* buffer, std::size_t count) {
  auto* p = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd_, p + done, count - done, position_);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
    position_ += n;
  }
  return true;
}

bool TFileStream::ReadAt(std::int64_t offset, void* buffer, std::size_t count) {
  return Seek(offset, SeekOrigin::Beginning) >= 0 && ReadExact(buffer, count);
}

bool TFileStream::WriteExact(const void* buffer, std::size_t count) {
  const auto* p = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pwrite(fd_, p + done, count - done, position_);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
    position_ += n;
  }
  return true;
}

bool TFileStream::Sync() { return ::fsync(fd_) == 0; }

void TFileStream::StartWriteback() {
  // Only a hint: whatever it cannot do, the sync that makes the file durable does and reports.
  if (fd_ >= 0) ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool MemoryReadStream::ReadExact(void* buffer, std::size_t count) {
  const auto size = static_cast<std::int64_t>(bytes_.size());
  const std::int64_t available = position_ < size ? size - position_ : 0;
  const auto n =
      static_cast<std::size_t>(std::min<std::int64_t>(available, static_cast<std::int64_t>(count)));
  if (n) std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += static_cast<std::int64_t>(n);
  return n == count;
}

bool ReadWholeStream(TFileStream& stream, std::string& bytes) {
  const std::int64_t size = stream.Size();
  if (size < 0 || stream.Seek(0, SeekOrigin::Beginning) < 0) return false;
  bytes.resize(static_cast<std::size_t>(size));
  return stream.ReadExact(bytes.data(), bytes.size());
}

}  // namespace pomaret
