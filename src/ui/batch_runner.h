// 一括検索's run on a thread of its own, with a lookup session of its own. The main window owns it,
// so it outlives the dialog that shows it: whoever closes the dialog or the window stops it
// first, and a stopped batch removes its temporary file and leaves the result as it was.
#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "lookup/address_batch.h"

class QThread;

namespace pomaret {

class BatchRunner final : public QObject {
  Q_OBJECT
 public:
  // A row that needs a look (every one but the found), as the dialog lists it.
  struct Listed {
    std::uint64_t number = 0;  // the data row, from 1
    std::string given;         // the address as searched, code page 932
    BatchGroup group = BatchGroup::NotFound;
    int goodRows = 0;
    std::string message;  // the search's message or why it could not search, code page 932
  };
  // The rows kept for the list: reading stops long before the rows a big file can hold.
  static constexpr std::size_t kListedRows = 1000;

  // What changed since the last Take.
  struct Report {
    std::uint64_t bytes = 0;  // of the input read, never less than before
    std::uint64_t needingLook = 0;
    std::vector<Listed> listed;
  };

  explicit BatchRunner(QObject* parent = nullptr);
  // Stops a batch still running and waits for its thread.
  ~BatchRunner() override;

  bool Running() const { return thread_ != nullptr; }
  // Answers `input` into `output` with the index set in `dataDir`; Finished follows. Nothing
  // happens while a batch runs.
  void Start(std::string dataDir, std::string input, std::string output, BatchOptions options);
  // Stops the running batch between two rows and returns once its thread has ended, Finished
  // emitted and the temporary file gone.
  void Stop();
  Report Take();
  // The last batch's outcome, once Finished was emitted.
  const BatchOutcome& Outcome() const { return outcome_; }

 signals:
  void Finished();

 private:
  class Observer;
  void Ended();

  QThread* thread_ = nullptr;
  std::uint64_t run_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  Report pending_;             // under mutex_
  std::size_t listedAll_ = 0;  // under mutex_
  BatchOutcome outcome_;
};

}  // namespace pomaret
