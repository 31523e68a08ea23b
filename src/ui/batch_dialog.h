// 一括検索: a CSV file of addresses answered row by row. The user picks the file; the dialog shows
// its first rows, proposes the address column and whether the first row is a header by what the
// rows hold, and writes the result beside it as 名前_郵便番号.csv in the file's encoding (or where
// the user saves it), with a progress bar and a cancel button on the way. At the end a summary
// and the rows that need a look, each searched in the main window by a click. The batch itself
// runs in a BatchRunner the main window owns.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lookup/batch_column.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;

namespace pomaret {

class BatchRunner;
class LookupSession;
class MessageSink;

class BatchDialog final : public QDialog {
  Q_OBJECT
 public:
  // `dataDir`: the folder of the index set; `search` searches a row's address (code page 932) in
  // the main window. No parent: the dialog stands beside the main window, which a click on a
  // listed row brings in front of it.
  BatchDialog(BatchRunner& runner, std::string dataDir,
              std::function<void(const std::string&)> search, QWidget* parent = nullptr);
  ~BatchDialog() override;

  // Shows the first rows of `path`, proposes its column and header and the output beside it;
  // false when it cannot be read.
  bool OpenInput(const QString& path);
  // Runs the batch with the chosen column; the summary and the list follow.
  void Run();
  // Moves the dialog beside `window` on its screen, to the right where there is room, else to the
  // left, else where it covers least of it.
  void PlaceBeside(const QWidget& window);
  // While a batch runs, asks whether to stop it and stops it when told to. False when the user
  // lets it go on.
  bool StopForClose();
  bool Running() const;

  QCheckBox* HeaderRow = nullptr;
  QComboBox* Column = nullptr;
  QLabel* ColumnNote = nullptr;
  QTableWidget* Preview = nullptr;
  QLabel* Output = nullptr;
  QPushButton* SaveAs = nullptr;
  QPushButton* Start = nullptr;
  QPushButton* Cancel = nullptr;
  QProgressBar* Progress = nullptr;
  QLabel* Summary = nullptr;
  QLabel* ListNote = nullptr;
  QListWidget* NeedsLook = nullptr;

 protected:
  // Escape and the title bar's close button come here.
  void reject() override;

 private:
  void ChooseOutput();
  // The preview and the column choices for the header choice, proposing `guess`'s column.
  void ShowRows(const BatchColumnGuess& guess);
  void HeaderToggled(bool header);
  void Poll();
  void Finished();
  void SetRunning(bool running);
  LookupSession* GuessSession();

  BatchRunner& runner_;
  std::string dataDir_;
  std::function<void(const std::string&)> search_;
  QString input_;
  QString output_;
  // The save dialog has asked about replacing the file already.
  bool outputConfirmed_ = false;
  std::vector<std::vector<std::string>> rows_;  // the first records, UTF-8
  bool header_ = true;
  bool runHeader_ = true;  // the header choice the running batch was started with
  std::uint64_t inputSize_ = 0;
  std::uint64_t needingLook_ = 0;
  int progress_ = 0;
  QTimer* poll_ = nullptr;
  std::unique_ptr<MessageSink> guessSink_;
  std::unique_ptr<LookupSession> guessSession_;
};

}  // namespace pomaret
