// TForm_file_kosin: the index update dialog. Its start button runs one whole build in the
// process's current directory; its download button first fetches the published archives, with a
// progress bar and a cancel button, and builds from them. The build reports its phases here.
#pragma once

#include <QDialog>

#include "platform/file_system.h"
#include "platform/qt/message_box.h"
#include "platform/registry.h"
#include "update/update_run.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace pomaret {

class TForm_file_kosin final : public QDialog, public UpdateObserver {
  Q_OBJECT
 public:
  TForm_file_kosin(RegistryFactory& registry, FileSystem& fs, QWidget* parent);

  QLabel* Label_display = nullptr;
  QPushButton* Button_kaisi = nullptr;
  QPushButton* Button_download = nullptr;
  QProgressBar* Progress_download = nullptr;
  QPushButton* Button_cancel = nullptr;
  // The folder the build reads the data from and writes the index files to.
  QLabel* Label_folder = nullptr;

  void Button_kaisiClick();
  void Button_downloadClick();
  // Whether a run of this dialog put a new index set in place.
  bool Built() const { return built_; }

  void ShowMessage(const std::string& text) override;
  void SetStatusText(const std::string& text) override;
  void SetStartEnabled(bool enabled) override;
  void RequestClose() override { closeRequested_ = true; }

  void ShowUpdateFailure(const std::string& text) override;
  void SetDownloadProgress(const std::string& archive, std::int64_t received,
                           std::int64_t total) override;
  bool CancelRequested() override { return cancelRequested_; }
  void BuildStarting() override;

 protected:
  // Closing the dialog while it downloads cancels the download, and closes it once the download
  // has stopped.
  void reject() override;

 private:
  void SetDownloading(bool downloading);

  RegistryFactory& registry_;
  FileSystem& fs_;
  MessageBoxSink sink_;
  bool closeRequested_ = false;
  bool downloading_ = false;
  bool cancelRequested_ = false;
  bool closeWhenStopped_ = false;
  bool built_ = false;
};

}  // namespace pomaret
