#include "ui/update_dialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "builder/builder_run.h"
#include "builder/builder_texts.h"
#include "platform/qt/qt_text.h"
#include "ui/ui_texts.h"
#include "update/carried_data.h"
#include "update/published_input.h"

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
}

void TForm_file_kosin::Button_kaisiClick() {
  closeRequested_ = false;
  IndexBuilderRun run(fs_, registry_, *this);
  PublishedDataInput input(CarriedDataDir());
  run.SetInput(input);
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
