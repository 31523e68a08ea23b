/*
 * Builds the batch dialog and drives one batch at a time through the BatchRunner. OpenInput reads
 * a sample of the CSV and guesses the address column and the header. It makes that guess with a
 * private LookupSession whose messages are dropped, or from header names alone when no index set
 * opens. Run checks the output path, starts the runner and starts a 100 ms timer. Poll copies each
 * Report into the progress bar and the list, and Finished runs a last Poll before writing the
 * summary or the error. rows_, header_ and output_ are set by OpenInput and ShowRows, so a file
 * must be opened before Run does anything.
 */
#include "ui/batch_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <fstream>

#include "lookup/address_batch.h"
#include "lookup/lookup_session.h"
#include "platform/message_sink.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_text.h"
#include "ui/batch_runner.h"
#include "ui/batch_texts.h"

namespace pomaret {

namespace {

// The records the proposal reads, and those of them the preview shows.
constexpr std::size_t kSampleRows = 21;
constexpr int kPreviewRows = 5;
// The bar counts thousandths of the input's bytes: 3,000 read of 12,000 shows 250.
constexpr int kProgressSteps = 1000;

// The failures of the proposal's session are no business of the user: the batch reports its own.
class QuietSink final : public MessageSink {
 public:
  // Every message is dropped, so when the session cannot open, GuessSession simply returns null.
  void ShowMessage(const std::string&) override {}
};

// Counts as a Japanese reader writes them: 27,027.
QString Count(std::uint64_t n) {
  return QLocale(QLocale::Japanese).toString(static_cast<qulonglong>(n));
}

// Builds one line of the list: the row number, the address as given and, by group, either the
// count of good rows or the group's name with the search's message. The runner never lists Found
// rows, so that case adds nothing.
QString ListedText(const BatchRunner::Listed& row, bool header) {
  QString why;
  const QString message = FromCp932(row.message);
  switch (row.group) {
    case BatchGroup::Ambiguous:
      why = batch_text::kGoodRows.arg(row.goodRows);
      break;
    case BatchGroup::NotFound:
    case BatchGroup::Invalid:
      why = QString::fromUtf8(BatchGroupName(row.group));
      if (!message.isEmpty()) why += QStringLiteral(": ") + message;
      break;
    case BatchGroup::Found:
      break;
  }
  // The row as a spreadsheet numbers it: the header is its first.
  return batch_text::kListedRow.arg(row.number + (header ? 1 : 0)).arg(FromCp932(row.given), why);
}

}  // namespace

// Every child widget and the timer get this as parent and are deleted with the dialog. Cancel is
// wired straight to runner_.Stop, which waits for the thread and emits Finished before the click
// returns.
BatchDialog::BatchDialog(BatchRunner& runner, std::string dataDir,
                         std::function<void(const std::string&)> search, QWidget* parent)
    : QDialog(parent), runner_(runner), dataDir_(std::move(dataDir)), search_(std::move(search)) {
  setObjectName("BatchDialog");
  setWindowTitle(batch_text::kTitle);
  HeaderRow = new QCheckBox(batch_text::kHeaderRow, this);
  Column = new QComboBox(this);
  ColumnNote = new QLabel(this);
  ColumnNote->setWordWrap(true);
  ColumnNote->setStyleSheet(QStringLiteral("color: #c00000"));
  ColumnNote->hide();
  Preview = new QTableWidget(this);
  Preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Preview->verticalHeader()->hide();
  Output = new QLabel(this);
  Output->setTextInteractionFlags(Qt::TextSelectableByMouse);
  SaveAs = new QPushButton(batch_text::kSaveAs, this);
  Start = new QPushButton(batch_text::kStart, this);
  Start->setDefault(true);
  Cancel = new QPushButton(batch_text::kCancel, this);
  Cancel->setEnabled(false);
  Progress = new QProgressBar(this);
  Progress->setRange(0, kProgressSteps);
  Progress->setValue(0);
  Summary = new QLabel(this);
  Summary->setWordWrap(true);
  Summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
  ListNote = new QLabel(this);
  ListNote->setWordWrap(true);
  ListNote->hide();
  NeedsLook = new QListWidget(this);
  NeedsLook->setToolTip(batch_text::kListHint);
  poll_ = new QTimer(this);
  poll_->setInterval(100);

  auto* layout = new QVBoxLayout(this);
  auto* columnRow = new QHBoxLayout;
  auto* columnLabel = new QLabel(batch_text::kColumn, this);
  columnLabel->setBuddy(Column);
  columnRow->addWidget(columnLabel);
  columnRow->addWidget(Column, 1);
  columnRow->addWidget(HeaderRow);
  layout->addLayout(columnRow);
  layout->addWidget(ColumnNote);
  layout->addWidget(Preview);
  auto* outputRow = new QHBoxLayout;
  outputRow->addWidget(new QLabel(batch_text::kResult, this));
  outputRow->addWidget(Output, 1);
  outputRow->addWidget(SaveAs);
  layout->addLayout(outputRow);
  auto* runRow = new QHBoxLayout;
  runRow->addWidget(Progress, 1);
  runRow->addWidget(Start);
  runRow->addWidget(Cancel);
  layout->addLayout(runRow);
  layout->addWidget(Summary);
  layout->addWidget(ListNote);
  layout->addWidget(NeedsLook);
  resize(640, 520);

  connect(SaveAs, &QPushButton::clicked, this, &BatchDialog::ChooseOutput);
  connect(Start, &QPushButton::clicked, this, &BatchDialog::Run);
  connect(Cancel, &QPushButton::clicked, &runner_, &BatchRunner::Stop);
  connect(HeaderRow, &QCheckBox::toggled, this, &BatchDialog::HeaderToggled);
  connect(poll_, &QTimer::timeout, this, &BatchDialog::Poll);
  connect(&runner_, &BatchRunner::Finished, this, &BatchDialog::Finished);
  // The item holds the address bytes as given, in code page 932, and hands them to search_
  // unchanged.
  connect(NeedsLook, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    search_(item->data(Qt::UserRole).toByteArray().toStdString());
  });
}

BatchDialog::~BatchDialog() = default;

bool BatchDialog::Running() const { return runner_.Running(); }

// The session is made once and kept, so later files and header toggles reuse it. Open is called on
// each use, and null means no index set could be opened.
LookupSession* BatchDialog::GuessSession() {
  if (!guessSession_) {
    guessSink_ = std::make_unique<QuietSink>();
    guessSession_ = std::make_unique<LookupSession>(dataDir_, *guessSink_);
  }
  return guessSession_->Open() ? guessSession_.get() : nullptr;
}

bool BatchDialog::OpenInput(const QString& path) {
  // A running batch keeps its input; the caller sees false, the same as for an unreadable file.
  if (Running()) return false;
  std::ifstream in(path.toStdString(), std::ios::binary);
  if (!in) return false;
  BatchPreview preview = PreviewCsv(in, kSampleRows);
  // A file with no records counts as unreadable, and the dialog keeps the previous input and
  // preview.
  if (preview.rows.empty()) return false;
  input_ = path;
  inputSize_ = static_cast<std::uint64_t>(QFileInfo(path).size());
  rows_ = std::move(preview.rows);
  BatchColumnGuess guess;
  if (LookupSession* session = GuessSession()) {
    guess = GuessAddressColumn(rows_, *session);
  } else {
    // Without an index set only the header can tell; the batch then says what is missing.
    guess.header = true;
    // Takes the first header cell that NamesAddress accepts. When no cell matches, column and
    // byContent keep the defaults of BatchColumnGuess.
    for (std::size_t c = 0; c < rows_.front().size(); ++c) {
      if (NamesAddress(rows_.front()[c])) {
        guess.column = c;
        guess.byContent = true;
        break;
      }
    }
  }
  ShowRows(guess);
  const QFileInfo info(path);
  // The output goes beside the input: /data/list.csv gives /data/list_郵便番号.csv. completeBaseName
  // keeps inner dots, so a.b.csv gives a.b_郵便番号.csv.
  output_ = info.dir().filePath(info.completeBaseName() + QStringLiteral("_郵便番号.csv"));
  // A proposed name is unconfirmed, so Run asks before replacing a file that already exists there.
  outputConfirmed_ = false;
  Output->setText(output_);
  Summary->clear();
  ListNote->hide();
  NeedsLook->clear();
  progress_ = 0;
  Progress->setValue(0);
  return true;
}

void BatchDialog::HeaderToggled(bool header) {
  // A toggle that changes nothing is dropped, and with no rows there is nothing to show. When no
  // session opens, only the header flag changes and the column falls back to the guess's default.
  if (header == header_ || rows_.empty()) return;
  BatchColumnGuess guess;
  guess.header = header;
  if (LookupSession* session = GuessSession()) guess = GuessAddressColumn(rows_, *session, &header);
  ShowRows(guess);
}

void BatchDialog::ShowRows(const BatchColumnGuess& guess) {
  header_ = guess.header;
  {
    // The blocker keeps this setChecked from firing HeaderToggled, which would guess again from
    // inside ShowRows.
    const QSignalBlocker block(HeaderRow);
    HeaderRow->setChecked(header_);
  }
  // Rows may differ in length: the widest sets the column count, and shorter rows leave their last
  // cells empty.
  std::size_t width = 0;
  for (const auto& row : rows_) width = std::max(width, row.size());
  const std::size_t first = header_ ? 1 : 0;
  // A header row is not data: 21 sampled records with a header leave 20 data rows, of which 5 are
  // shown. rows_ is never empty here, so the subtraction cannot wrap.
  const int shown = static_cast<int>(std::min<std::size_t>(rows_.size() - first, kPreviewRows));
  Column->clear();
  Preview->clear();
  Preview->setColumnCount(static_cast<int>(width));
  Preview->setRowCount(shown);
  for (std::size_t c = 0; c < width; ++c) {
    const QString number = batch_text::kColumnNumber.arg(c + 1);
    const QString name =
        header_ && c < rows_.front().size() ? QString::fromStdString(rows_.front()[c]) : number;
    Column->addItem(header_ ? QStringLiteral("%1: %2").arg(c + 1).arg(name) : number);
    Preview->setHorizontalHeaderItem(static_cast<int>(c), new QTableWidgetItem(name));
  }
  for (int r = 0; r < shown; ++r) {
    const auto& row = rows_[first + static_cast<std::size_t>(r)];
    for (std::size_t c = 0; c < row.size(); ++c) {
      Preview->setItem(r, static_cast<int>(c),
                       new QTableWidgetItem(QString::fromStdString(row[c])));
    }
  }
  Preview->resizeColumnsToContents();
  Column->setCurrentIndex(static_cast<int>(guess.column));
  ColumnNote->setText(batch_text::kNoAddressColumn);
  // The note shows when the column was not recognised from the rows' content, asking the user to
  // pick it.
  ColumnNote->setVisible(!guess.byContent);
}

void BatchDialog::ChooseOutput() {
  const QString path = QFileDialog::getSaveFileName(this, batch_text::kSaveAsTitle, output_,
                                                    QStringLiteral("CSV (*.csv)"));
  if (path.isEmpty()) return;
  output_ = path;
  // The save dialog has asked before choosing a file that is there.
  outputConfirmed_ = true;
  Output->setText(output_);
}

void BatchDialog::Run() {
  // Does nothing before a file is opened or while a batch runs.
  if (Running() || input_.isEmpty()) return;
  const QFileInfo out(output_);
  // Canonical paths catch another spelling of the input or a link to it. canonicalFilePath is
  // empty for a missing file, so exists() is tested first.
  if (out.exists() && out.canonicalFilePath() == QFileInfo(input_).canonicalFilePath()) {
    ShowMessageBox(
        batch_text::kFailed.arg(QStringLiteral("結果を入力のファイルには書き込めません")), this);
    return;
  }
  // A path picked in the save dialog was confirmed there; a proposed path that exists needs a yes
  // here.
  if (out.exists() && !outputConfirmed_ &&
      !AskQuestionBox(batch_text::kOverwrite.arg(output_), batch_text::kOverwriteYes,
                      batch_text::kOverwriteNo, this)) {
    return;
  }
  BatchOptions options;
  options.headerRow = header_;
  // This looks at the sampled records only, not the whole file.
  const bool oneField =
      std::all_of(rows_.begin(), rows_.end(), [](const auto& row) { return row.size() <= 1; });
  // A file of one address a line is read line by line, as the command line reads one: a comma or
  // a quote in an address then stays the address's.
  if (header_ || !oneField) options.column = std::to_string(Column->currentIndex() + 1);
  options.outputInInputEncoding = true;
  options.language = BatchLanguage::Japanese;
  // Listed rows are numbered with this run's header choice, not with whatever header_ becomes
  // later.
  runHeader_ = header_;
  NeedsLook->clear();
  ListNote->hide();
  needingLook_ = 0;
  progress_ = 0;
  Progress->setValue(0);
  Summary->setText(batch_text::kRunning);
  // The controls are disabled before the thread starts, so neither the column nor the header can
  // change under the run.
  SetRunning(true);
  runner_.Start(dataDir_, input_.toStdString(), output_.toStdString(), options);
  // The timer starts after Start has cleared the runner's pending report, so the first Poll sees
  // only this run.
  poll_->start();
}

void BatchDialog::SetRunning(bool running) {
  Start->setEnabled(!running);
  SaveAs->setEnabled(!running);
  Column->setEnabled(!running);
  HeaderRow->setEnabled(!running);
  Cancel->setEnabled(running);
}

void BatchDialog::Poll() {
  BatchRunner::Report report = runner_.Take();
  // inputSize_ is zero for an empty file; the bar then stays put instead of dividing by zero.
  if (inputSize_ > 0) {
    // The clamp keeps the share at most 1000: 6,000 read of 8,000 bytes gives 750. The max below
    // keeps the bar from moving back.
    const auto share = static_cast<int>(std::min<std::uint64_t>(report.bytes, inputSize_) *
                                        kProgressSteps / inputSize_);
    progress_ = std::max(progress_, share);
    Progress->setValue(progress_);
  }
  needingLook_ = report.needingLook;
  for (const BatchRunner::Listed& row : report.listed) {
    auto* item = new QListWidgetItem(ListedText(row, runHeader_), NeedsLook);
    item->setData(Qt::UserRole, QByteArray::fromStdString(row.given));
  }
  // The runner lists at most kListedRows rows, so needingLook_ can exceed the list's count. The
  // note then shows both, for example 27,027 needing a look with 1,000 listed.
  const bool cut = needingLook_ > static_cast<std::uint64_t>(NeedsLook->count());
  if (cut) {
    ListNote->setText(batch_text::kListCut.arg(Count(needingLook_), Count(NeedsLook->count())));
  }
  ListNote->setVisible(cut);
}

void BatchDialog::Finished() {
  // The timer is stopped first; the last Poll then picks up rows and bytes reported after the
  // previous tick.
  poll_->stop();
  Poll();
  SetRunning(false);
  // The outcome is complete here, because Ended waits for the thread before it emits Finished.
  const BatchOutcome& outcome = runner_.Outcome();
  if (outcome.cancelled) {
    Progress->reset();
    Summary->setText(batch_text::kCancelled);
    return;
  }
  if (!outcome.done) {
    // What was read before the failure is no share of a result: nothing was written.
    Progress->reset();
    // A reason the engine gives only in English is still better than none.
    const std::string& why = outcome.errorJapanese.empty() ? outcome.error : outcome.errorJapanese;
    Summary->setText(batch_text::kFailed.arg(QString::fromStdString(why)));
    return;
  }
  // On success the bar is shown full, whatever byte count was last reported.
  Progress->setValue(kProgressSteps);
  const BatchCounts& c = outcome.counts;
  Summary->setText(batch_text::kSummary.arg(Count(c.rows), Count(c.found), Count(c.ambiguous),
                                            Count(c.notFound), Count(c.invalid), output_));
  // A result written replaces the file a second run would write: the user has seen it now.
  outputConfirmed_ = false;
}

bool BatchDialog::StopForClose() {
  if (!Running()) return true;
  if (!AskQuestionBox(batch_text::kStopQuestion, batch_text::kStopYes, batch_text::kStopNo, this)) {
    return false;
  }
  // Stop returns only after the thread has ended and Finished has been handled, so the dialog can
  // close at once.
  runner_.Stop();
  return true;
}

void BatchDialog::reject() {
  // When the user lets the batch go on, the dialog stays open.
  if (StopForClose()) QDialog::reject();
}

void BatchDialog::PlaceBeside(const QWidget& window) {
  const QScreen* screen = window.screen();
  // A window that is not on any screen leaves the dialog where it is.
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect main = window.frameGeometry();
  // The window system's frame around the dialog is not known before it is shown: the main
  // window's stands in for it.
  const QSize frame = size() + (main.size() - window.size());
  // These are the free pixels on each side of the main window; QRect's right() is its last pixel,
  // which is why the dialog starts at right() + 1.
  const int right = area.right() - main.right();
  const int left = main.left() - area.left();
  int x;
  if (right >= frame.width()) {
    x = main.right() + 1;
  } else if (left >= frame.width()) {
    x = main.left() - frame.width();
  } else {
    // When neither side has room, the dialog sits against the screen edge on the roomier side and
    // covers part of the main window.
    x = right >= left ? area.right() + 1 - frame.width() : area.left();
  }
  // y follows the main window's top, clamped so the bottom stays on screen. The inner max keeps
  // the range valid for a dialog taller than the area, and then the top edge wins.
  const int y =
      std::clamp(main.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
  // The max keeps the left edge on screen when the dialog is wider than the area.
  move(std::max(area.left(), x), y);
}

}  // namespace pomaret
