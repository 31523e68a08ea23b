/*
 * Lists waiting connections oldest first as weak pointers. Each Member keeps its list position and
 * flags under the list's mutex, so Remove erases it at once and learns whether EvictOldest took it
 * meanwhile.
 */
#include "serve/idle_connections.h"

namespace pomaret {

void IdleConnections::Add(const std::shared_ptr<Member>& member) {
  const std::lock_guard lock(mutex_);
  // An evicted member is never listed again.
  if (member->listed_ || member->evicted_) return;
  member->place_ = waiting_.insert(waiting_.end(), member);
  member->listed_ = true;
}

bool IdleConnections::Remove(Member& member) {
  const std::lock_guard lock(mutex_);
  if (member.listed_) {
    waiting_.erase(member.place_);
    member.listed_ = false;
  }
  return !member.evicted_;
}

bool IdleConnections::EvictOldest() {
  std::shared_ptr<Member> oldest;
  {
    const std::lock_guard lock(mutex_);
    while (!waiting_.empty() && !oldest) {
      oldest = waiting_.front().lock();
      waiting_.pop_front();
      // Entries whose connection is already gone are dropped and skipped.
      if (!oldest) continue;
      oldest->listed_ = false;
      oldest->evicted_ = true;
    }
  }
  if (!oldest) return false;
  oldest->Evict();
  return true;
}

}  // namespace pomaret
