/*
 * Swaps in a handler for the guarded signals that sets a shared flag. The guard reads that flag
 * and puts back the saved handlers once.
 */
#include "cli/interrupt_guard.h"

namespace pomaret {

namespace {

volatile std::sig_atomic_t interrupted = 0;
extern "C" void OnInterrupt(int) { interrupted = 1; }

}  // namespace

InterruptGuard::InterruptGuard() {
  // A flag left over from an earlier guard would otherwise stop this command at once.
  interrupted = 0;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    previous_[i] = std::signal(kSignals[i], OnInterrupt);
  }
}

bool InterruptGuard::Interrupted() const { return interrupted != 0; }

void InterruptGuard::Restore() {
  // Restore can be called early and again by the destructor. The second call does nothing.
  if (restored_) return;
  restored_ = true;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) std::signal(kSignals[i], previous_[i]);
}

}  // namespace pomaret
