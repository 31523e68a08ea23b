// Program start and close: the settings key read, written on the first start, saved at close.
#include <QCloseEvent>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>

#include "lookup/lookup_query.h"
#include "lookup/yubin_grid.h"
#include "platform/qt/qt_text.h"
#include "platform/shell_link.h"
#include "settings/settings_values.h"
#include "settings/startup_settings.h"
#include "ui/copy_form_items.h"
#include "ui/first_build.h"
#include "ui/main_window.h"
#include "ui/shortcut_dialog.h"
#include "ui/ui_texts.h"

namespace pomaret {

namespace {

// The largest window side the desktop can show; a stored size beyond it is damage, not a wish.
constexpr int kMaxWindowSide = 32767;

// How long after the first showing a move is still the window system placing the window.
constexpr int kPlacingMs = 3000;

// What the launchers start. An installed program's folder is not the user's to write in, so an
// installation's start script, which starts the program in the user's data folder, is launched
// instead; a program run from where it was built is launched itself, in its own folder.
std::string LauncherTarget() {
  const std::filesystem::path program = ProgramPath();
  const std::filesystem::path script = program.parent_path() / "../libexec/pomaret/pomaret-start";
  std::error_code ec;
  if (std::filesystem::is_regular_file(script, ec))
    return std::filesystem::weakly_canonical(script, ec).string();
  return program.string();
}

}  // namespace

void TForm_devav_az::ReadSettings(TRegistry& reg) {
  const StartupSettings stored = ReadStartupSettings(reg);
  // A value that is missing or damaged leaves the design size or place in force.
  auto side = [](const std::optional<int>& v) { return v && *v > 0 && *v <= kMaxWindowSide; };
  if (side(stored.width) && side(stored.height)) resize(*stored.width, *stored.height);
  if (stored.left && stored.top) move(*stored.left, *stored.top);
  Saisyoka->setChecked(stored.saisyoka);
  Edit_Todoufuken->setText(QString::fromStdString(stored.todoufuken));
  Edit_Sichoson->setText(QString::fromStdString(stored.sichoson));
  Edit_Kobetu->clear();
  // The table keeps the settings' order of the reservation values.
  for (std::size_t i = 0; i < std::size(kCopyFormItems); ++i) {
    (this->*kCopyFormItems[i].reservation)->setChecked(stored.reservation[i]);
  }
  ChukiNozoku->setChecked(stored.chukiNozoku);
}

void TForm_devav_az::WriteWindowSettings(TRegistry& reg) {
  reg.WriteString(setting::kFormWidth, std::to_string(width()));
  reg.WriteString(setting::kFormHeight, std::to_string(height()));
  reg.WriteString(setting::kFormLeft, std::to_string(x()));
  reg.WriteString(setting::kFormTop, std::to_string(y()));
}

void TForm_devav_az::WriteFirstStartSettings(TRegistry& reg, const std::string& currentDir) {
  reg.WriteString(setting::kCurrentDir, currentDir);
  WriteWindowSettings(reg);
  reg.WriteString(setting::kSaisyoka, setting::kSaisyokaFirstStart);
  reg.WriteString(setting::kTodoufuken, "");
  reg.WriteString(setting::kSichoson, "");
  // No copy reserved: only the item without a form is checked.
  for (const CopyFormItem& item : kCopyFormItems) {
    reg.WriteString(item.valueName, SettingsMarkText(!item.form));
    (this->*item.reservation)->setChecked(!item.form);
  }
  // The window system places a new window only when it is shown; until then its place is 0, 0.
  firstStartPlacePending_ = true;
}

void TForm_devav_az::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The place arrives with the events that follow the showing. Moves after a while are the
  // user's, which the close stores.
  if (firstStartPlacePending_) {
    QTimer::singleShot(0, this, &TForm_devav_az::WriteFirstStartPlace);
    QTimer::singleShot(kPlacingMs, this, [this] { firstStartPlacePending_ = false; });
  }
}

void TForm_devav_az::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // A window manager places the window a while after it was shown, and may move it again when
  // it adds its frame; the first start keeps the last of those places, not the 0, 0 before them.
  if (firstStartPlacePending_ && isVisible()) WriteFirstStartPlace();
}

void TForm_devav_az::WriteFirstStartPlace() {
  if (!firstStartPlacePending_ || registryDeleted_) return;
  std::unique_ptr<TRegistry> reg = registry_.NewRegistry();
  if (!reg->OpenKey(kSettingsKey, false)) return;  // reported at close, where it matters
  reg->WriteString(setting::kFormLeft, std::to_string(x()));
  reg->WriteString(setting::kFormTop, std::to_string(y()));
  reg->CloseKey();
}

void TForm_devav_az::ShowFirstStartDialog() {
  TForm_Set_ShortCut dialog(registry_, sink_, FileSystem::Default(), LauncherTarget(), this);
  dialog.exec();
}

void TForm_devav_az::FormCreate() {
  const std::string currentDir = FileSystem::Default().CurrentDirectory();
  std::unique_ptr<TRegistry> reg = registry_.NewRegistry();
  if (reg->OpenKey(kSettingsKey, false)) {
    ReadSettings(*reg);
  } else if (reg->OpenKey(kSettingsKey, true)) {
    WriteFirstStartSettings(*reg, currentDir);
    reg->CloseKey();
    ShowFirstStartDialog();
  } else {
    ShowMessageBox(ui_text::kRegistryFailed, this);
  }
  reg->CloseKey();

  const bool declined = !OfferFirstBuild();
  sink_.SetMuted(declined);
  Sub_CreateYubinGrid();
  Search(LookupQuery::Area(ToCp932(Edit_Todoufuken->text()), ToCp932(Edit_Sichoson->text()), {}));
  sink_.SetMuted(false);
  // Without index files the grid can only say it found nothing; the user needs to know where the
  // files are made.
  if (declined) Edit_ErrMessege->setText(ui_text::kNoIndexHint);
  AreaExitPending = false;
}

bool TForm_devav_az::OfferFirstBuild() {
  // The folder the grid is about to open: the settings' CurrentDir, as the grid reads it.
  std::string dir = CurrentDirSetting();
  if (dir.empty()) dir = FileSystem::Default().CurrentDirectory();
  if (!NoIndexFileIn(FileSystem::Default(), dir)) return true;
  if (!AskQuestionBox(ui_text::kNoIndexQuestion, ui_text::kCreate, ui_text::kClose, this)) {
    return false;
  }
  // A failed build has said why in one box; the grid then opens as quietly as after 閉じる.
  FirstBuildProgress progress(this);
  return progress.Build(registry_, FileSystem::Default(), dir);
}

void TForm_devav_az::FormClose() {
  if (registryDeleted_) return;
  std::unique_ptr<TRegistry> reg = registry_.NewRegistry();
  if (!reg->OpenKey(kSettingsKey, false)) {
    ShowMessageBox(ui_text::kRegistryFailedAtClose, this);
    return;
  }
  WriteWindowSettings(*reg);
  reg->WriteString(setting::kSaisyoka, SettingsMarkText(Saisyoka->isChecked()));
  reg->WriteString(setting::kTodoufuken, Edit_Todoufuken->text().toStdString());
  reg->WriteString(setting::kSichoson, Edit_Sichoson->text().toStdString());
  for (const CopyFormItem& item : kCopyFormItems) {
    reg->WriteString(item.valueName, SettingsMarkText((this->*item.reservation)->isChecked()));
  }
  if (!ChukiNozoku->isChecked() || reg->ValueExists(setting::kChukiNozoku)) {
    reg->WriteString(setting::kChukiNozoku, SettingsMarkText(ChukiNozoku->isChecked()));
  }
  reg->CloseKey();
}

void TForm_devav_az::closeEvent(QCloseEvent* event) {
  if (!EndBatchForClose()) return event->ignore();
  FormClose();
  event->accept();
}

}  // namespace pomaret
