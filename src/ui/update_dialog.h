// TForm_file_kosin: the index update dialog. Its start button runs one whole build in the
// process's current directory; the build reports its phases here.
#pragma once

#include <QDialog>

#include "builder/builder_observer.h"
#include "platform/file_system.h"
#include "platform/qt/message_box.h"
#include "platform/registry.h"

class QLabel;
class QPushButton;

namespace pomaret {

class TForm_file_kosin final : public QDialog, public BuilderObserver {
  Q_OBJECT
 public:
  TForm_file_kosin(RegistryFactory& registry, FileSystem& fs, QWidget* parent);

  QLabel* Label_display = nullptr;
  QPushButton* Button_kaisi = nullptr;
  // The folder the build reads the data from and writes the index files to.
  QLabel* Label_folder = nullptr;

  void Button_kaisiClick();

  void ShowMessage(const std::string& text) override;
  void SetStatusText(const std::string& text) override;
  void SetStartEnabled(bool enabled) override;
  void RequestClose() override { closeRequested_ = true; }

 private:
  RegistryFactory& registry_;
  FileSystem& fs_;
  MessageBoxSink sink_;
  bool closeRequested_ = false;
};

}  // namespace pomaret
