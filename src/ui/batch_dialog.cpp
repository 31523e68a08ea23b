#include "ui/batch_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <fstream>

#include "lookup/address_batch.h"
#include "platform/qt/qt_text.h"

namespace pomaret {

namespace {

constexpr std::size_t kPreviewRows = 6;
// The list is for reading, not for the whole file.
constexpr int kListedRows = 1000;

// The rows that need a look, the counts and the progress, kept up while the batch runs.
class DialogObserver final : public BatchObserver {
 public:
  DialogObserver(QProgressBar* bar, QListWidget* list, const bool& cancelled, std::uint64_t size)
      : bar_(bar), list_(list), cancelled_(cancelled), size_(size) {}

  void Row(const BatchRow& row) override {
    const Answer& a = *row.answer;
    const bool found = !a.rows.empty() && !a.rows.front().code.empty();
    QString why;
    if (a.resolution.kind == MatchKind::Invalid) {
      why = QStringLiteral("検索できない");
    } else if (!found) {
      why = QStringLiteral("見つからない");
    } else if (a.resolution.goodRows > 1) {
      why = QStringLiteral("候補%1件").arg(a.resolution.goodRows);
    } else {
      return;
    }
    if (list_->count() >= kListedRows) return;
    auto* item = new QListWidgetItem(
        QStringLiteral("%1行目  %2  (%3)").arg(row.number).arg(FromCp932(a.given), why), list_);
    item->setData(Qt::UserRole, QByteArray::fromStdString(a.given));
  }
  void Progress(std::uint64_t, std::uint64_t bytes) override {
    if (size_ > 0) bar_->setValue(static_cast<int>(bytes * 1000 / size_));
  }
  bool Cancelled() override {
    // The batch runs on the window's thread: the dialog stays live between rows.
    if (++rows_ % 64 == 0) QApplication::processEvents();
    return cancelled_;
  }

 private:
  QProgressBar* bar_;
  QListWidget* list_;
  const bool& cancelled_;
  std::uint64_t size_;
  std::uint64_t rows_ = 0;
};

}  // namespace

BatchDialog::BatchDialog(std::string dataDir, std::function<void(const std::string&)> search,
                         QWidget* parent)
    : QDialog(parent), dataDir_(std::move(dataDir)), search_(std::move(search)) {
  setObjectName("BatchDialog");
  setWindowTitle(QStringLiteral("一括検索"));
  Column = new QComboBox(this);
  Preview = new QTableWidget(this);
  Preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Preview->verticalHeader()->hide();
  Output = new QLabel(this);
  Output->setTextInteractionFlags(Qt::TextSelectableByMouse);
  SaveAs = new QPushButton(QStringLiteral("保存先..."), this);
  Start = new QPushButton(QStringLiteral("開始"), this);
  Start->setDefault(true);
  Cancel = new QPushButton(QStringLiteral("キャンセル"), this);
  Cancel->setEnabled(false);
  Progress = new QProgressBar(this);
  Progress->setRange(0, 1000);
  Summary = new QLabel(this);
  NeedsLook = new QListWidget(this);
  NeedsLook->setToolTip(QStringLiteral("クリックするとメインウィンドウで検索します"));

  auto* layout = new QVBoxLayout(this);
  auto* columnRow = new QHBoxLayout;
  columnRow->addWidget(new QLabel(QStringLiteral("住所の列:"), this));
  columnRow->addWidget(Column, 1);
  layout->addLayout(columnRow);
  layout->addWidget(Preview);
  auto* outputRow = new QHBoxLayout;
  outputRow->addWidget(new QLabel(QStringLiteral("結果:"), this));
  outputRow->addWidget(Output, 1);
  outputRow->addWidget(SaveAs);
  layout->addLayout(outputRow);
  auto* runRow = new QHBoxLayout;
  runRow->addWidget(Progress, 1);
  runRow->addWidget(Start);
  runRow->addWidget(Cancel);
  layout->addLayout(runRow);
  layout->addWidget(Summary);
  layout->addWidget(NeedsLook);
  resize(640, 520);

  connect(SaveAs, &QPushButton::clicked, this, &BatchDialog::ChooseOutput);
  connect(Start, &QPushButton::clicked, this, &BatchDialog::Run);
  connect(Cancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
  connect(NeedsLook, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    search_(item->data(Qt::UserRole).toByteArray().toStdString());
  });
}

bool BatchDialog::OpenInput(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  if (!in) return false;
  const BatchPreview preview = PreviewCsv(in, kPreviewRows);
  if (preview.rows.empty()) return false;
  input_ = path;
  const auto& header = preview.rows.front();
  Column->clear();
  Preview->clear();
  Preview->setColumnCount(static_cast<int>(header.size()));
  Preview->setRowCount(static_cast<int>(preview.rows.size()) - 1);
  int guess = 0;
  for (std::size_t c = 0; c < header.size(); ++c) {
    const QString name = QString::fromStdString(header[c]);
    Column->addItem(QStringLiteral("%1: %2").arg(c + 1).arg(name));
    Preview->setHorizontalHeaderItem(static_cast<int>(c), new QTableWidgetItem(name));
    if (name.contains(QStringLiteral("住所"))) guess = static_cast<int>(c);
  }
  Column->setCurrentIndex(guess);
  for (std::size_t r = 1; r < preview.rows.size(); ++r) {
    for (std::size_t c = 0; c < preview.rows[r].size() && c < header.size(); ++c) {
      Preview->setItem(static_cast<int>(r - 1), static_cast<int>(c),
                       new QTableWidgetItem(QString::fromStdString(preview.rows[r][c])));
    }
  }
  const QFileInfo info(path);
  output_ = info.dir().filePath(info.completeBaseName() + QStringLiteral("_郵便番号.csv"));
  Output->setText(output_);
  return true;
}

void BatchDialog::ChooseOutput() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("結果の保存先"), output_,
                                                    QStringLiteral("CSV (*.csv)"));
  if (path.isEmpty()) return;
  output_ = path;
  Output->setText(output_);
}

void BatchDialog::Run() {
  if (running_ || input_.isEmpty()) return;
  running_ = true;
  cancelled_ = false;
  Start->setEnabled(false);
  SaveAs->setEnabled(false);
  Column->setEnabled(false);
  Cancel->setEnabled(true);
  NeedsLook->clear();
  Summary->clear();
  Progress->setValue(0);

  struct Sink final : MessageSink {
    std::string text;
    void ShowMessage(const std::string& t) override { text += t + "\n"; }
  } sink;
  LookupSession session(dataDir_, sink);
  BatchOutcome outcome;
  if (!session.Open()) {
    outcome.error = Cp932ToUtf8(sink.text);
  } else {
    std::ifstream in(input_.toStdString(), std::ios::binary);
    BatchOptions options;
    options.column = std::to_string(Column->currentIndex() + 1);
    options.outputInInputEncoding = true;
    DialogObserver observer(Progress, NeedsLook, cancelled_,
                            static_cast<std::uint64_t>(QFileInfo(input_).size()));
    outcome = RunAddressBatchToFile(in, output_.toStdString(), session, options, &observer);
  }
  running_ = false;
  Start->setEnabled(true);
  SaveAs->setEnabled(true);
  Column->setEnabled(true);
  Cancel->setEnabled(false);
  if (outcome.cancelled) {
    Summary->setText(QStringLiteral("キャンセルしました（結果は書き込んでいません）"));
    return;
  }
  if (!outcome.done) {
    Summary->setText(
        QStringLiteral("一括検索できません: %1").arg(QString::fromStdString(outcome.error)));
    return;
  }
  Progress->setValue(1000);
  const BatchCounts& c = outcome.counts;
  Summary->setText(QStringLiteral("%1行: 見つかった %2、候補が複数 %3、見つからない %4、"
                                  "検索できない %5\n%6 に書き込みました")
                       .arg(c.rows)
                       .arg(c.found)
                       .arg(c.ambiguous)
                       .arg(c.notFound)
                       .arg(c.invalid)
                       .arg(output_));
}

}  // namespace pomaret
