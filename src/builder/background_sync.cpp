/*
 * A single worker thread syncs finished files from a mutex-guarded queue while the run goes on.
 * Add starts a file's writeback and queues it. Finish waits for an empty queue with no sync in
 * flight, then reports any failure. The destructor sets finishing_, and the worker drains the
 * queue before it returns and is joined.
 */
#include "builder/background_sync.h"

#include <system_error>

namespace pomaret {

BackgroundSync::BackgroundSync() {
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    // No thread to be had: the files are only started on their way, and the commit syncs them.
  }
}

BackgroundSync::~BackgroundSync() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    finishing_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void BackgroundSync::Add(std::unique_ptr<TFileStream> file) {
  if (!file) return;
  file->StartWriteback();
  if (!thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(file));
  }
  changed_.notify_all();
}

bool BackgroundSync::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return queue_.empty() && !syncing_; });
  return !failed_;
}

void BackgroundSync::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return !queue_.empty() || finishing_; });
    if (queue_.empty()) return;
    std::unique_ptr<TFileStream> file = std::move(queue_.front());
    queue_.pop_front();
    syncing_ = true;
    // Unlocked during the sync so that Add is not held up by the disk; meanwhile syncing_ keeps
    // Finish waiting.
    lock.unlock();
    const bool synced = file->Sync();
    file.reset();
    lock.lock();
    syncing_ = false;
    if (!synced) failed_ = true;
    changed_.notify_all();
  }
}

}  // namespace pomaret
