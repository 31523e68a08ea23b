#include "serve/serve_signals.h"

#include <pthread.h>

#include <ctime>

namespace pomaret {

ServeSignals::ServeSignals() {
  sigemptyset(&signals_);
  for (const int sig : {SIGHUP, SIGINT, SIGTERM}) sigaddset(&signals_, sig);
  ::pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
}

ServeSignals::~ServeSignals() {
  if (waiter_.joinable()) {
    ending_ = true;
    // Sent to the waiting thread alone, which takes it as the word to end.
    ::pthread_kill(waiter_.native_handle(), SIGTERM);
    waiter_.join();
  }
  // A signal that came while the server stopped is taken here, not by its default action once
  // unblocked: the program ends as the first one asked.
  const timespec now{};
  while (::sigtimedwait(&signals_, nullptr, &now) > 0) {
  }
  ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void ServeSignals::Start(std::function<void()> hangUp, std::function<void()> stop) {
  waiter_ = std::thread([this, hangUp = std::move(hangUp), stop = std::move(stop)] {
    for (;;) {
      int sig = 0;
      if (::sigwait(&signals_, &sig) != 0) continue;
      if (ending_) return;
      if (sig == SIGHUP) {
        hangUp();
      } else {
        stop();
      }
    }
  });
}

}  // namespace pomaret
