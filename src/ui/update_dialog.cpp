#include "ui/update_dialog.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <utility>

#include "builder/builder_run.h"
#include "builder/builder_texts.h"
#include "platform/qt/qt_text.h"
#include "ui/ui_texts.h"
#include "update/published_input.h"
#include "update/update_settings.h"

namespace pomaret {

TForm_file_kosin::TForm_file_kosin(RegistryFactory& registry, FileSystem& fs, QWidget* parent)
    : QDialog(parent), registry_(registry), fs_(fs), sink_(this) {
  setObjectName("Form_file_kosin");
  setWindowTitle(QStringLiteral("索引ファイル更新"));
  QFont f(ui_text::kJapaneseUiFont);
  f.setPixelSize(15);
  setFont(f);
  // Wider and taller than the start button alone needs: the download's button, bar and cancel,
  // and the folder below them.
  setFixedSize(360, 194);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  Label_display = new QLabel(FromCp932(builder_text::kReady), this);
  // A failed download's text names its address: room for a few wrapped lines.
  Label_display->setGeometry(16, 6, 328, 78);
  Label_display->setWordWrap(true);
  Label_display->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Button_kaisi = new QPushButton(QStringLiteral("開　始"), this);
  Button_kaisi->setGeometry(40, 90, 100, 33);
  connect(Button_kaisi, &QPushButton::clicked, this, &TForm_file_kosin::Button_kaisiClick);
  Button_download = new QPushButton(QStringLiteral("最新データを取得"), this);
  Button_download->setObjectName("Button_download");
  Button_download->setGeometry(160, 90, 160, 33);
  connect(Button_download, &QPushButton::clicked, this, &TForm_file_kosin::Button_downloadClick);
  Progress_download = new QProgressBar(this);
  Progress_download->setGeometry(16, 142, 236, 24);
  Progress_download->hide();
  Button_cancel = new QPushButton(QStringLiteral("中止"), this);
  Button_cancel->setObjectName("Button_cancel");
  Button_cancel->setGeometry(264, 138, 80, 30);
  Button_cancel->hide();
  connect(Button_cancel, &QPushButton::clicked, this, [this] { cancelRequested_ = true; });

  // The run builds in the process's current directory; the user should see which one that is.
  const QString folder = QString::fromStdString(fs_.CurrentDirectory());
  Label_folder = new QLabel(this);
  QFont small = font();
  small.setPixelSize(12);
  Label_folder->setFont(small);
  Label_folder->setGeometry(8, height() - 20, width() - 16, 18);
  Label_folder->setText(QFontMetrics(small).elidedText(QStringLiteral("フォルダ: ") + folder,
                                                       Qt::ElideMiddle, Label_folder->width()));
  Label_folder->setToolTip(folder);
}

void TForm_file_kosin::Button_kaisiClick() {
  closeRequested_ = false;
  built_ = BuildFromPublishedData(fs_, registry_, *this, {}) == BuildOutcome::Completed || built_;
  if (closeRequested_) accept();
}

void TForm_file_kosin::Button_downloadClick() {
  closeRequested_ = false;
  cancelRequested_ = false;
  SetDownloading(true);
  UpdateRequest request{fs_.CurrentDirectory(), ReadUpdateUrls(registry_)};
  built_ = RunUpdate(fs_, registry_, *this, request) || built_;
  SetDownloading(false);
  if (std::exchange(closeWhenStopped_, false)) {
    QDialog::reject();
  } else if (closeRequested_) {
    accept();
  }
}

void TForm_file_kosin::SetDownloading(bool downloading) {
  downloading_ = downloading;
  Button_kaisi->setEnabled(!downloading);
  Button_download->setEnabled(!downloading);
  Progress_download->setVisible(downloading);
  Progress_download->setRange(0, 0);  // busy until a size is announced
  Button_cancel->setVisible(downloading);
  Button_cancel->setEnabled(downloading);
  repaint();
}

void TForm_file_kosin::SetDownloadProgress(const std::string& archive, std::int64_t received,
                                           std::int64_t total) {
  Progress_download->setFormat(QString::fromStdString(archive) + " %p%");
  if (total > 0) {
    Progress_download->setRange(0, 1000);
    Progress_download->setValue(static_cast<int>(received * 1000 / total));
  }
  // The download holds the event loop; the cancel button must still be heard.
  QCoreApplication::processEvents();
}

void TForm_file_kosin::ShowUpdateFailure(const std::string& text) {
  // A failure names an address, which has no space to wrap at: it may wrap after each '/'.
  // Every such failure comes before the build, so the set in use is still the one it was.
  const QString plain = FromCp932(text) + "\n" + ui_text::kIndexUnchanged;
  // Cause, address, the library's text and the note on the index take more lines than the
  // phases; a smaller size keeps them inside the label.
  QFont small = font();
  small.setPixelSize(12);
  Label_display->setFont(small);
  Label_display->setText(QString(plain).replace('/', QStringLiteral("/\u200B")));
  Label_display->setToolTip(plain);
  repaint();
}

void TForm_file_kosin::BuildStarting() {
  Button_cancel->setEnabled(false);
  Progress_download->hide();
  repaint();
}

void TForm_file_kosin::reject() {
  if (downloading_) {
    cancelRequested_ = true;
    closeWhenStopped_ = true;
    return;
  }
  QDialog::reject();
}

void TForm_file_kosin::ShowMessage(const std::string& text) {
  sink_.ShowMessage(text);
  repaint();
}

void TForm_file_kosin::SetStatusText(const std::string& text) {
  Label_display->setFont(font());
  Label_display->setText(FromCp932(text));
  // The run holds the event loop until it ends, so the text must be painted now.
  repaint();
}

void TForm_file_kosin::SetStartEnabled(bool enabled) {
  Button_kaisi->setEnabled(enabled);
  repaint();
}

}  // namespace pomaret
