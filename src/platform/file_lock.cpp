#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

namespace pomaret {

FileLock::FileLock(FileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      status_(std::exchange(other.status_, Status::Unavailable)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    status_ = std::exchange(other.status_, Status::Unavailable);
  }
  return *this;
}

FileLock::~FileLock() { Release(); }

void FileLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (status_ == Status::Held) status_ = Status::Unavailable;
}

FileLock FileLock::Acquire(const std::string& path, Mode mode, std::chrono::milliseconds wait,
                           bool create) {
  FileLock lock;
  // Read-only is enough for flock, so a lock file made by another user can still be locked.
  // No link is followed (a dangling one would create a file at its target) and a FIFO does not
  // block the open.
  lock.fd_ = ::open(
      path.c_str(),
      O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK | (create ? O_CREAT : 0), 0666);
  if (lock.fd_ < 0) return lock;
  const int op = (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  // flock has no timeout of its own: it is tried again with growing pauses. The holders this
  // waits for are either short (a commit, a reader opening the set) or a whole build.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    if (::flock(lock.fd_, op) == 0) {
      lock.status_ = Status::Held;
      return lock;
    }
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) break;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      lock.status_ = Status::TimedOut;
      break;
    }
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
  ::close(lock.fd_);
  lock.fd_ = -1;
  return lock;
}

}  // namespace pomaret
