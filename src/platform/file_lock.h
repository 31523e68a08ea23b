// An advisory lock on a file (flock(2)), exclusive or shared, held as long as the object lives.
// The kernel drops it with the last descriptor of the open file, so a killed holder never leaves
// it behind, and a child process started by the holder does not inherit it.
#pragma once

#include <chrono>
#include <string>

namespace pomaret {

class FileLock {
 public:
  enum class Mode { Shared, Exclusive };
  enum class Status {
    Held,
    TimedOut,     // another holder kept it for the whole wait
    Unavailable,  // the lock file could not be opened or created
  };

  FileLock() = default;
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  // Opens `path`, creating it empty when missing and `create` is set, and waits up to `wait` for
  // the lock. A lock file is never removed: a holder that removed it would let the next comer lock
  // a new file while a waiter still locks the old one.
  static FileLock Acquire(const std::string& path, Mode mode, std::chrono::milliseconds wait,
                          bool create = true);

  Status status() const { return status_; }
  bool Held() const { return status_ == Status::Held; }
  // Lets the lock go at once (the destructor does the same).
  void Release();

 private:
  int fd_ = -1;
  Status status_ = Status::Unavailable;
};

}  // namespace pomaret
