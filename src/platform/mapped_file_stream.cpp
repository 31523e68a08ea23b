#include "platform/mapped_file_stream.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace pomaret {

namespace {

class MappedFileStream final : public TFileStream {
 public:
  MappedFileStream(int fd, const unsigned char* data, std::int64_t size)
      : TFileStream(fd), data_(data), size_(size) {}
  ~MappedFileStream() override {
    if (data_) ::munmap(const_cast<unsigned char*>(data_), static_cast<std::size_t>(size_));
  }

  std::int64_t Size() const override { return size_; }

  bool ReadExact(void* buffer, std::size_t count) override {
    const std::int64_t available = std::max<std::int64_t>(size_ - position_, 0);
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(available, count));
    if (n) std::memcpy(buffer, data_ + position_, n);
    position_ += static_cast<std::int64_t>(n);
    return n == count;
  }

  bool WriteExact(const void*, std::size_t) override { return false; }
  bool Sync() override { return false; }

 private:
  const unsigned char* data_;
  std::int64_t size_;
};

}  // namespace

std::unique_ptr<TFileStream> OpenReadMapped(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  const std::int64_t size = st.st_size;
  const unsigned char* data = nullptr;
  if (size > 0) {
    void* p = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, fd, 0);
    // A file that cannot be mapped (a pipe, a special file) is still read the ordinary way.
    if (p == MAP_FAILED) {
      ::close(fd);
      return TFileStream::OpenRead(path);
    }
    data = static_cast<const unsigned char*>(p);
  }
  return std::unique_ptr<TFileStream>(new MappedFileStream(fd, data, size));
}

}  // namespace pomaret
