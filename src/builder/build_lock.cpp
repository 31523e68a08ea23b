/*
 * Takes a directory's exclusive build lock, first without waiting and only after a timeout with
 * the full wait, during which the status text says so and the start button is off. Every outcome
 * but Held leaves a status text or message, and the lock is returned as it is for the caller to
 * test.
 */
#include "builder/build_lock.h"

#include "builder/builder_texts.h"
#include "platform/file_system.h"

namespace pomaret {

FileLock LockDataDir(const std::string& dir, BuilderObserver& observer,
                     std::chrono::milliseconds wait) {
  const std::string path = JoinPath(dir, files::kBuildLock);
  FileLock lock = FileLock::Acquire(path, FileLock::Mode::Exclusive, std::chrono::milliseconds(0));
  if (lock.status() == FileLock::Status::TimedOut) {
    // The window's run holds its event loop while it waits: the label tells why nothing moves.
    observer.SetStatusText(builder_text::kWaitingForOtherRun);
    observer.SetStartEnabled(false);
    lock = FileLock::Acquire(path, FileLock::Mode::Exclusive, wait);
    observer.SetStartEnabled(true);
  }
  switch (lock.status()) {
    case FileLock::Status::Held:
      break;
    case FileLock::Status::TimedOut:
      observer.SetStatusText(builder_text::kOtherRunActive);
      break;
    case FileLock::Status::Unavailable:
      observer.ShowMessage(builder_text::kOpenBuildLock);
      observer.SetStatusText(builder_text::kNotUpdated);
      observer.SetStartEnabled(true);
      break;
  }
  return lock;
}

}  // namespace pomaret
