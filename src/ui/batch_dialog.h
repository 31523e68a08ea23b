// 一括検索: a CSV file of addresses answered row by row. The user picks the file and its address
// column (the first rows shown), the result goes beside it as 名前_郵便番号.csv in the file's
// encoding (or where the user saves it), with a progress bar and a cancel button on the way; at
// the end a summary and the rows that need a look, each searched in the main window by a click.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace pomaret {

class BatchDialog final : public QDialog {
  Q_OBJECT
 public:
  // `dataDir`: the folder of the index set; `search` searches a row's address (code page 932) in
  // the main window.
  BatchDialog(std::string dataDir, std::function<void(const std::string&)> search, QWidget* parent);

  // Shows the first rows of `path` and proposes the output beside it; false when it cannot be read.
  bool OpenInput(const QString& path);
  // Runs the batch with the chosen column; the summary and the list follow.
  void Run();

  QComboBox* Column = nullptr;
  QTableWidget* Preview = nullptr;
  QLabel* Output = nullptr;
  QPushButton* SaveAs = nullptr;
  QPushButton* Start = nullptr;
  QPushButton* Cancel = nullptr;
  QProgressBar* Progress = nullptr;
  QLabel* Summary = nullptr;
  QListWidget* NeedsLook = nullptr;

 private:
  void ChooseOutput();

  std::string dataDir_;
  std::function<void(const std::string&)> search_;
  QString input_;
  QString output_;
  bool running_ = false;
  bool cancelled_ = false;
};

}  // namespace pomaret
