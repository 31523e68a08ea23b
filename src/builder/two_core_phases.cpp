#include "builder/two_core_phases.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace pomaret {

namespace {

class PhaseQueue {
 public:
  PhaseQueue(const std::vector<TwoCorePhase>& phases,
             const std::function<void(const std::string&)>& failed)
      : phases_(phases), failed_(failed), outcomes_(phases.size()) {}

  // Runs phases until none is left to start or one has failed; on the calling thread, reports
  // what has finished after each phase it ran.
  void Work(bool reporting) {
    for (;;) {
      if (stop_.load()) return;
      const std::size_t i = next_.fetch_add(1);
      if (i >= phases_.size()) return;
      Outcome outcome;
      try {
        outcome.message = phases_[i].work();
      } catch (...) {
        outcome.error = std::current_exception();
      }
      if (!outcome.message.empty() || outcome.error) stop_.store(true);
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        outcomes_[i] = std::move(outcome);
      }
      finished_.notify_all();
      if (reporting) Report(false);
    }
  }

  // Announces, in order, the phases that have finished, up to the first failure; `wait`: also
  // the phases still running, which by then are all that are left.
  void Report(bool wait) {
    while (!ended_ && reported_ < phases_.size()) {
      Outcome outcome;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!wait && !outcomes_[reported_]) return;
        finished_.wait(lock, [&] { return outcomes_[reported_].has_value(); });
        outcome = std::move(*outcomes_[reported_]);
      }
      ++reported_;
      const TwoCorePhase& phase = phases_[reported_ - 1];
      if (phase.announce) phase.announce();
      if (outcome.error || !outcome.message.empty()) {
        ended_ = true;
        if (outcome.error) std::rethrow_exception(outcome.error);
        failed_(outcome.message);
      }
    }
  }

  bool succeeded() const { return reported_ == phases_.size() && !ended_; }
  void Stop() { stop_.store(true); }

 private:
  struct Outcome {
    std::string message;
    std::exception_ptr error;
  };

  const std::vector<TwoCorePhase>& phases_;
  const std::function<void(const std::string&)>& failed_;
  std::vector<std::optional<Outcome>> outcomes_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable finished_;
  // Only the calling thread reports.
  std::size_t reported_ = 0;
  bool ended_ = false;
};

// Ends the helper on every way out, an exception from an announcement included.
class Helper {
 public:
  explicit Helper(PhaseQueue& queue) : queue_(queue) {
    try {
      thread_ = std::thread([this] { queue_.Work(false); });
    } catch (const std::system_error&) {
      // No second thread to be had: every phase runs on the calling thread.
    }
  }
  ~Helper() {
    if (!thread_.joinable()) return;
    queue_.Stop();
    thread_.join();
  }

 private:
  PhaseQueue& queue_;
  std::thread thread_;
};

}  // namespace

bool RunPhasesOnTwoCores(const std::vector<TwoCorePhase>& phases,
                         const std::function<void(const std::string&)>& failed) {
  PhaseQueue queue(phases, failed);
  {
    Helper helper(queue);
    queue.Work(true);
    queue.Report(true);
  }
  return queue.succeeded();
}

}  // namespace pomaret
