// Syncs the finished files of a run on a thread of its own while the run goes on, so that the
// commit's own syncs find nothing left to write and the disk works while the processor does.
// Only an addition: the commit still syncs every file itself before the marker and the renames.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/file_stream.h"

namespace pomaret {

class BackgroundSync {
 public:
  BackgroundSync();
  // Waits for the files handed over.
  ~BackgroundSync();
  BackgroundSync(const BackgroundSync&) = delete;
  BackgroundSync& operator=(const BackgroundSync&) = delete;

  // Takes a file whose writing is over and syncs it in turn; from any thread.
  void Add(std::unique_ptr<TFileStream> file);
  // Waits until every file handed over is synced. False when a sync failed: a write the disk lost
  // might then not show to the commit's own syncs, so the run must not commit.
  bool Finish();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::unique_ptr<TFileStream>> queue_;
  bool syncing_ = false;
  bool finishing_ = false;
  bool failed_ = false;
  std::thread thread_;
};

}  // namespace pomaret
