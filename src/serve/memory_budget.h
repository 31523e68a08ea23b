// The bytes a server holds for its clients at once: answers on their way out and request bodies on
// their way in. A slow reader keeps its answer in memory until it has read it, so a thousand of
// them asking for the largest answer would otherwise hold a thousand copies.
#pragma once

#include <cstddef>
#include <mutex>

namespace pomaret {

class MemoryBudget {
 public:
  explicit MemoryBudget(std::size_t limit) : limit_(limit) {}

  // Counts `bytes` in, for a holder that holds `own` already. Refused when they would take the
  // held bytes over the limit, unless nothing else is held (an answer or a body larger than the
  // whole budget still goes alone) or `always`.
  bool Take(std::size_t bytes, bool always = false, std::size_t own = 0);
  // Counts `bytes` out, once they are freed. Once nothing is held after a burst, the allocator is
  // asked to give its free memory back to the system: it keeps it otherwise.
  void Give(std::size_t bytes);

 private:
  std::mutex mutex_;
  std::size_t limit_;
  std::size_t held_ = 0;    // under mutex_
  std::size_t peak_ = 0;    // since memory was last given back
  std::size_t passed_ = 0;  // taken since memory was last given back
};

}  // namespace pomaret
