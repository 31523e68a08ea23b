#include "ui/update_dialog.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "builder/builder_run.h"
#include "builder/builder_texts.h"
#include "platform/qt/qt_text.h"
#include "ui/ui_texts.h"

namespace pomaret {

TForm_file_kosin::TForm_file_kosin(RegistryFactory& registry, FileSystem& fs, QWidget* parent)
    : QDialog(parent), registry_(registry), fs_(fs), sink_(this) {
  setObjectName("Form_file_kosin");
  setWindowTitle(QStringLiteral("索引ファイル更新"));
  QFont f(ui_text::kJapaneseUiFont);
  f.setPixelSize(15);
  setFont(f);
  setFixedSize(287, 113);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  Label_display = new QLabel(FromCp932(builder_text::kReady), this);
  Label_display->move(16, 16);
  Label_display->adjustSize();
  Button_kaisi = new QPushButton(QStringLiteral("開　始"), this);
  Button_kaisi->setGeometry(104, 56, 73, 33);
  connect(Button_kaisi, &QPushButton::clicked, this, &TForm_file_kosin::Button_kaisiClick);

  // The run builds in the process's current directory; the user should see which one that is.
  const QString folder = QString::fromStdString(fs_.CurrentDirectory());
  Label_folder = new QLabel(this);
  QFont small = font();
  small.setPixelSize(12);
  Label_folder->setFont(small);
  Label_folder->setGeometry(8, 93, width() - 16, 18);
  Label_folder->setText(QFontMetrics(small).elidedText(QStringLiteral("フォルダ: ") + folder,
                                                       Qt::ElideMiddle, Label_folder->width()));
  Label_folder->setToolTip(folder);
}

void TForm_file_kosin::Button_kaisiClick() {
  closeRequested_ = false;
  IndexBuilderRun run(fs_, registry_, *this);
  run.Run();
  if (closeRequested_) accept();
}

void TForm_file_kosin::ShowMessage(const std::string& text) {
  sink_.ShowMessage(text);
  repaint();
}

void TForm_file_kosin::SetStatusText(const std::string& text) {
  Label_display->setText(FromCp932(text));
  Label_display->adjustSize();
  // The run holds the event loop until it ends, so the text must be painted now.
  repaint();
}

void TForm_file_kosin::SetStartEnabled(bool enabled) {
  Button_kaisi->setEnabled(enabled);
  repaint();
}

}  // namespace pomaret
