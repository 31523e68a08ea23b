#include "platform/mapped_file_stream.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace pomaret {

namespace {

// A file cut short in place while mapped (by another program: builds replace files by renaming)
// makes a read of the lost pages raise SIGBUS. While a copy out of the mapping runs, the handler
// puts a page of zeros where the lost page was and notes it, so that the copy completes and the
// read then reports its failure. A checked size before each read would cost a system call and
// still race with the cut; a jump out of the handler would cost a sigsetjmp on every read.
struct GuardedCopy {
  const unsigned char* begin;
  const unsigned char* end;
  // The lowest page the handler replaced; nullptr while none was.
  const unsigned char* lostFrom;
};

thread_local GuardedCopy* volatile tCopyInProgress = nullptr;
struct sigaction gPreviousSigbus;
std::uintptr_t gPageSize = 4096;

// A page of zeros in place of the lost page at `at`; false when even that fails.
bool ReplaceLostPage(const unsigned char* at) {
  const auto page = reinterpret_cast<std::uintptr_t>(at) & ~(gPageSize - 1);
  void* p = ::mmap(reinterpret_cast<void*>(page), gPageSize, PROT_READ,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
  return p != MAP_FAILED;
}

void OnSigbus(int sig, siginfo_t* info, void* context) {
  GuardedCopy* copy = tCopyInProgress;
  const auto* at = static_cast<const unsigned char*>(info->si_addr);
  if (copy && at >= copy->begin && at < copy->end && ReplaceLostPage(at)) {
    const auto* page = reinterpret_cast<const unsigned char*>(reinterpret_cast<std::uintptr_t>(at) &
                                                              ~(gPageSize - 1));
    if (!copy->lostFrom || page < copy->lostFrom) copy->lostFrom = std::max(page, copy->begin);
    return;  // the copy goes on, reading zeros
  }
  // Not a read of ours: the handler that was there before takes it as if this one never ran.
  if (gPreviousSigbus.sa_flags & SA_SIGINFO) {
    gPreviousSigbus.sa_sigaction(sig, info, context);
  } else if (gPreviousSigbus.sa_handler != SIG_IGN && gPreviousSigbus.sa_handler != SIG_DFL) {
    gPreviousSigbus.sa_handler(sig);
  } else {
    // The faulting instruction runs again and now meets the default action.
    ::sigaction(SIGBUS, &gPreviousSigbus, nullptr);
    if (info->si_code <= 0) ::raise(sig);  // sent, not caused by a fault
  }
}

void InstallSigbusHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    gPageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction sa {};
    sa.sa_sigaction = OnSigbus;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGBUS, &sa, &gPreviousSigbus);
  });
}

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
    if (n && !Copy(buffer, data_ + position_, n)) return false;
    position_ += static_cast<std::int64_t>(n);
    return n == count;
  }

  bool ReadAt(std::int64_t offset, void* buffer, std::size_t count) override {
    if (offset < 0) return false;
    position_ = offset;
    return ReadExact(buffer, count);
  }

  bool WriteExact(const void*, std::size_t) override { return false; }
  bool Sync() override { return false; }

 private:
  // False when the pages of `from` are gone. A page found gone stays gone, and so does all that
  // follows it: the file was cut there.
  bool Copy(void* to, const unsigned char* from, std::size_t count) {
    if (lost_.lostFrom && from + count > lost_.lostFrom) return false;
    lost_.begin = data_;
    lost_.end = data_ + size_;
    tCopyInProgress = &lost_;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(to, from, count);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    tCopyInProgress = nullptr;
    return !lost_.lostFrom || from + count <= lost_.lostFrom;
  }

  const unsigned char* data_;
  std::int64_t size_;
  GuardedCopy lost_{};
};

}  // namespace

std::unique_ptr<TFileStream> OpenReadMapped(const std::string& path) {
  std::int64_t size = 0;
  const int fd = OpenFileForReading(path, size);
  if (fd < 0) return nullptr;
  const unsigned char* data = nullptr;
  if (size > 0) {
    void* p = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, fd, 0);
    // A file that cannot be mapped (a pipe, a special file) is still read the ordinary way.
    if (p == MAP_FAILED) {
      ::close(fd);
      return TFileStream::OpenRead(path);
    }
    data = static_cast<const unsigned char*>(p);
    InstallSigbusHandler();
  }
  return std::unique_ptr<TFileStream>(new MappedFileStream(fd, data, size));
}

}  // namespace pomaret
