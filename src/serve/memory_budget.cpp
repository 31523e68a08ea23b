#include "serve/memory_budget.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pomaret {

namespace {

// A burst worth giving memory back after: this much held at once, or this much passed through
// (answers the kernel takes at once are held only briefly, but the threads that wrote them leave
// their allocators' arenas full). Below that, giving memory back costs more than it is worth.
constexpr std::size_t kTrimAfterPeak = 8 * 1024 * 1024;
constexpr std::size_t kTrimAfterPassed = 32 * 1024 * 1024;

}  // namespace

bool MemoryBudget::Take(std::size_t bytes, bool always, std::size_t own) {
  const std::lock_guard lock(mutex_);
  if (!always && held_ > own && bytes > limit_ - std::min(limit_, held_)) return false;
  held_ += bytes;
  peak_ = std::max(peak_, held_);
  passed_ += bytes;
  return true;
}

void MemoryBudget::Give(std::size_t bytes) {
  bool trim = false;
  {
    const std::lock_guard lock(mutex_);
    held_ -= std::min(held_, bytes);
    if (held_ == 0 && (peak_ >= kTrimAfterPeak || passed_ >= kTrimAfterPassed)) {
      peak_ = 0;
      passed_ = 0;
      trim = true;
    }
  }
#if defined(__GLIBC__)
  if (trim) ::malloc_trim(0);
#else
  (void)trim;
#endif
}

}  // namespace pomaret
