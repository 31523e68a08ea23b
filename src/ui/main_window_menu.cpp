// The menu commands: index update, exit, help, hints, version, settings removal, reservation.
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include "index/data_date.h"
#include "lookup/lookup_query.h"
#include "lookup/lookup_session.h"
#include "lookup/yubin_grid.h"
#include "platform/qt/desktop_services.h"
#include "platform/qt/qt_text.h"
#include "settings/settings_values.h"
#include "shortcuts/shortcuts.h"
#include "ui/batch_dialog.h"
#include "ui/batch_runner.h"
#include "ui/batch_texts.h"
#include "ui/copy_form_items.h"
#include "ui/grid_view.h"
#include "ui/main_window.h"
#include "ui/ui_texts.h"
#include "ui/update_dialog.h"

namespace pomaret {

void TForm_devav_az::sakuin_kosinClick() {
  // The builder replaces the files the grid holds open, so the grid goes first.
  DestroyYubinGrid();
  bool built = false;
  {
    TForm_file_kosin dialog(registry_, FileSystem::Default(), this);
    dialog.exec();
    built = dialog.Built();
  }
  Sub_CreateYubinGrid();
  // The new grid starts with an empty query: the listing of the prefectures.
  session_->Search(LookupQuery::Listing());
  GridView()->Reload();
  // The message field keeps what the last search said, as the other fields keep their texts,
  // unless new data came in: what the old data did not have is no longer known to be missing.
  if (built) Edit_ErrMessege->setText(FromCp932(Grid().ErrMessege()));
}

void TForm_devav_az::Exit1Click() { close(); }

void TForm_devav_az::DisplayHelpClick() { OpenHelp(ui_text::kHelpFile); }

void TForm_devav_az::HintoClick() {
  // The item's own toggle has already inverted the mark.
  SetHintsShown(Hinto->isChecked());
}

void TForm_devav_az::DisplayVerClick() {
  QString text = ui_text::kVersion;
  if (const auto date = ReadDataDate(CurrentDirSetting())) {
    text += "\n" + FromCp932(DataDateLine(*date));
  }
  ShowMessageBox(text, this);
}

std::string TForm_devav_az::CurrentDirSetting() {
  std::unique_ptr<TRegistry> reg = registry_.NewRegistry();
  std::string dir;
  if (reg->OpenKeyReadOnly(kSettingsKey)) reg->ReadString(setting::kCurrentDir, dir);
  reg->CloseKey();
  return dir;
}

void TForm_devav_az::DelRegistryClick() {
  DeleteSettingsAndShortcuts(registry_, sink_, FileSystem::Default());
  registryDeleted_ = true;
  close();
}

void TForm_devav_az::SaisyokaClick() {
  // The check item inverts itself; nothing else happens until a copy.
}

void TForm_devav_az::CheckReservation(QAction* item) {
  for (const CopyFormItem& row : kCopyFormItems) {
    QAction* a = this->*row.reservation;
    a->setChecked(a == item);
  }
}

void TForm_devav_az::BatchSearchClick() {
  // One batch at a time: its dialog comes to the front again.
  if (batchDialog_ && batchDialog_->Running()) {
    batchDialog_->raise();
    batchDialog_->activateWindow();
    return;
  }
  const QString path = QFileDialog::getOpenFileName(
      this, batch_text::kChooseFile, batchFolder_.isEmpty() ? QDir::homePath() : batchFolder_,
      batch_text::kFileFilter);
  if (path.isEmpty()) return;
  batchFolder_ = QFileInfo(path).absolutePath();
  OpenBatch(path);
}

bool TForm_devav_az::OpenBatch(const QString& path) {
  if (batchDialog_ && batchDialog_->Running()) return false;
  // The dialog's rows are searched in this window, so its session opens the folder the window's
  // opened. A session of its own: a batch through the window's would rewrite the grid on show,
  // and the window may search between the batch's rows.
  std::string dir = session_->Dir();
  if (dir.empty()) dir = FileSystem::Default().CurrentDirectory();
  if (!batchRunner_) batchRunner_ = new BatchRunner(this);
  delete batchDialog_.data();
  auto* dialog = new BatchDialog(*batchRunner_, dir,
                                 [this](const std::string& text) { SearchAddressText(text); });
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  if (!dialog->OpenInput(path)) {
    delete dialog;
    ShowMessageBox(batch_text::kCannotRead.arg(path), this);
    return false;
  }
  batchDialog_ = dialog;
  // Not modal, and beside this window: a listed row is searched here while the list stays open.
  dialog->PlaceBeside(*this);
  dialog->show();
  return true;
}

BatchDialog* TForm_devav_az::Batch() const { return batchDialog_; }

bool TForm_devav_az::EndBatchForClose() {
  if (!batchDialog_) return true;
  if (!batchDialog_->StopForClose()) return false;
  batchDialog_->close();
  return true;
}

void TForm_devav_az::SearchAddressText(const std::string& text) {
  SearchDroppedText(text);
  Sub_ShowSakuinDataResult();
  AreaExitPending = false;
  raise();
  activateWindow();
}

}  // namespace pomaret
