/*
 * Runs one address batch on a QThread and lets the window's thread collect its progress. On the
 * batch's thread, the Observer adds listed rows and byte counts to pending_ under mutex_, and Take
 * moves them out. The batch reads stop_ through Cancelled. Stop and the thread's finished signal
 * both lead to Ended, which waits for the thread, deletes it and emits Finished once per run.
 */
#include "ui/batch_runner.h"

#include <QThread>
#include <algorithm>
#include <fstream>

#include "platform/codepage.h"

namespace pomaret {

// On the batch's thread: hands the rows to list and the bytes read over to the window's thread.
class BatchRunner::Observer final : public BatchObserver {
 public:
  explicit Observer(BatchRunner& runner) : runner_(runner) {}

  void Row(const BatchRow& row) override {
    const Answer& a = *row.answer;
    const BatchGroup group = GroupOf(a);
    if (group == BatchGroup::Found) return;
    std::lock_guard lock(runner_.mutex_);
    ++runner_.pending_.needingLook;
    // needingLook counts every row that is not found, but only the first kListedRows of them are
    // copied for the list.
    if (runner_.listedAll_ >= kListedRows) return;
    ++runner_.listedAll_;
    runner_.pending_.listed.push_back(
        {row.number, a.given, group, a.resolution.goodRows, a.message});
  }
  void Progress(std::uint64_t, std::uint64_t bytes) override {
    std::lock_guard lock(runner_.mutex_);
    // The max keeps the byte count from moving backwards if reports come out of order.
    runner_.pending_.bytes = std::max(runner_.pending_.bytes, bytes);
  }
  bool Cancelled() override { return runner_.stop_.load(std::memory_order_relaxed); }

 private:
  BatchRunner& runner_;
};

BatchRunner::BatchRunner(QObject* parent) : QObject(parent) {}

BatchRunner::~BatchRunner() { Stop(); }

void BatchRunner::Start(std::string dataDir, std::string input, std::string output,
                        BatchOptions options) {
  if (thread_) return;
  stop_ = false;
  // The previous run's report and outcome are cleared before the new thread can write to them.
  pending_ = {};
  listedAll_ = 0;
  outcome_ = {};
  thread_ = QThread::create([this, dataDir = std::move(dataDir), input = std::move(input),
                             output = std::move(output), options = std::move(options)] {
    struct Sink final : MessageSink {
      std::string text;
      void ShowMessage(const std::string& t) override { text += t + "\n"; }
    } sink;
    BatchOutcome outcome;
    LookupSession session(dataDir, sink);
    std::ifstream in(input, std::ios::binary);
    if (!session.Open()) {
      // The session's messages arrive one per line in code page 932, and the converted text serves
      // as the error in both languages.
      outcome.error = outcome.errorJapanese = Cp932ToUtf8(sink.text);
    } else if (!in) {
      outcome.error = "cannot read " + input;
      outcome.errorJapanese = "ファイルを読み込めません: " + input;
    } else {
      Observer observer(*this);
      outcome = RunAddressBatchToFile(in, output, session, options, &observer);
    }
    // The thread writes outcome_ last. The window reads it only after Ended's wait, which orders
    // the two.
    outcome_ = std::move(outcome);
  });
  // Each run gets a number, so a finished signal from an earlier run that arrives late does not
  // end the current one.
  const std::uint64_t run = ++run_;
  connect(thread_, &QThread::finished, this, [this, run] {
    if (run == run_) Ended();
  });
  thread_->start();
}

void BatchRunner::Stop() {
  if (!thread_) return;
  stop_ = true;
  Ended();
}

void BatchRunner::Ended() {
  // Returns at once when Stop has already ended this run, so Finished is not emitted twice.
  if (!thread_) return;
  thread_->wait();
  delete std::exchange(thread_, nullptr);
  emit Finished();
}

BatchRunner::Report BatchRunner::Take() {
  std::lock_guard lock(mutex_);
  Report report;
  report.bytes = pending_.bytes;
  report.needingLook = pending_.needingLook;
  report.listed = std::move(pending_.listed);
  // A moved-from vector is only left valid, not empty, so clear() makes sure the next Take starts
  // from nothing.
  pending_.listed.clear();
  return report;
}

}  // namespace pomaret
