// SIGHUP, SIGINT and SIGTERM for a server's whole run, taken by a thread of their own: blocked in
// the thread that makes this, and so in every thread it starts afterwards, and waited for with
// sigwait. A signal that comes before the server runs, or while it stops, is then neither lost nor
// left to its default action, and what it calls may take locks, which a handler may not.
#pragma once

#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace pomaret {

class ServeSignals {
 public:
  // Blocks the three signals; make it before the threads that must not take them.
  ServeSignals();
  // Ends the waiting thread, drops the signals that came meanwhile and unblocks them.
  ~ServeSignals();
  ServeSignals(const ServeSignals&) = delete;
  ServeSignals& operator=(const ServeSignals&) = delete;

  // From now on SIGHUP calls `hangUp`, SIGINT and SIGTERM call `stop`, on the waiting thread, as
  // often as they come, until this goes.
  void Start(std::function<void()> hangUp, std::function<void()> stop);

 private:
  sigset_t signals_{};
  sigset_t previous_{};
  std::atomic<bool> ending_{false};
  std::thread waiter_;
};

}  // namespace pomaret
