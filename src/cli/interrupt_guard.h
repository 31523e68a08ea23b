// SIGINT, SIGTERM and SIGHUP turned into a flag while a command can stop cleanly (a download, a
// batch writing its result), so that it leaves nothing half-done behind; the signals' previous
// handling comes back when the guard goes or is restored.
#pragma once

#include <csignal>
#include <iterator>

namespace pomaret {

class InterruptGuard {
 public:
  InterruptGuard();
  ~InterruptGuard() { Restore(); }
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

  bool Interrupted() const;
  void Restore();

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  void (*previous_[std::size(kSignals)])(int) = {};
  bool restored_ = false;
};

}  // namespace pomaret
