// The connections that wait for their next request, the longest waiting first. When the server is
// full, the one that has waited longest is closed to make room for a new client: closing it loses
// no request, and a client that keeps a connection alive knows to open another.
#pragma once

#include <list>
#include <memory>
#include <mutex>

namespace pomaret {

class IdleConnections {
 public:
  class Member {
   public:
    virtual ~Member() = default;
    // From any thread, at most once, after the member was chosen to make room: closes it.
    virtual void Evict() = 0;

   private:
    friend class IdleConnections;
    // Under the list's mutex.
    std::list<std::weak_ptr<Member>>::iterator place_;
    bool listed_ = false;
    bool evicted_ = false;
  };

  // `member` waits from now on.
  void Add(const std::shared_ptr<Member>& member);
  // `member` waits no more; false when it was chosen to make room meanwhile and must close.
  bool Remove(Member& member);
  // Closes the member that has waited longest; false when none waits.
  bool EvictOldest();

 private:
  std::mutex mutex_;
  std::list<std::weak_ptr<Member>> waiting_;  // the oldest first
};

}  // namespace pomaret
