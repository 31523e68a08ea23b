#include "platform/mapped_file_stream.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace pomaret {

namespace {

// A file cut short in place while mapped (by another program: builds replace files by renaming)
// makes a read of the lost pages raise SIGBUS. The copy out of the mapping turns that signal into
// a failed read, as the JVM does for its mapped buffers: a checked size before each read would
// cost a system call and still race with the cut.
struct GuardedCopy {
  sigjmp_buf jump;
  const unsigned char* begin;
  const unsigned char* end;
};

thread_local GuardedCopy* volatile tCopyInProgress = nullptr;
struct sigaction gPreviousSigbus;

void OnSigbus(int sig, siginfo_t* info, void* context) {
  GuardedCopy* copy = tCopyInProgress;
  const auto* at = static_cast<const unsigned char*>(info->si_addr);
  if (copy && at >= copy->begin && at < copy->end) siglongjmp(copy->jump, 1);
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
    struct sigaction sa {};
    sa.sa_sigaction = OnSigbus;
    // SA_NODEFER: the jump out of the handler leaves SIGBUS unblocked without saving the signal
    // mask per read, which would cost a system call.
    sa.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGBUS, &sa, &gPreviousSigbus);
  });
}

// False when the pages of `from` are gone.
bool CopyFromMapping(void* to, const unsigned char* from, std::size_t count,
                     const unsigned char* mapBegin, const unsigned char* mapEnd) {
  GuardedCopy copy;
  copy.begin = mapBegin;
  copy.end = mapEnd;
  if (sigsetjmp(copy.jump, 0) != 0) {
    tCopyInProgress = nullptr;
    return false;
  }
  tCopyInProgress = &copy;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(to, from, count);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  tCopyInProgress = nullptr;
  return true;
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
    if (n && !CopyFromMapping(buffer, data_ + position_, n, data_, data_ + size_)) return false;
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
