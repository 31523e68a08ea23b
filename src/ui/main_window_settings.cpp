// Program start and close: the settings key read, written on the first start, saved at close.
#include <QCloseEvent>
#include <QLineEdit>
#include <charconv>

#include "lookup/delete_space.h"
#include "lookup/yubin_grid.h"
#include "platform/shell_link.h"
#include "platform/qt/qt_text.h"
#include "ui/main_window.h"
#include "ui/shortcut_dialog.h"
#include "ui/ui_texts.h"

namespace pomaret {

namespace {

// The six reservation items with their value names, in the order they are read and written.
struct Mark {
  const char* name;
  QAction* TForm_devav_az::*item;
};
constexpr Mark kReservationMarks[] = {
    {"JyusyCopy", &TForm_devav_az::JyusyCopy},       {"YubinBangoCopy", &TForm_devav_az::YubinBangoCopy},
    {"AllCopy", &TForm_devav_az::AllCopy},           {"KigouCopy", &TForm_devav_az::KigouCopy},
    {"KigouJyusyoCopy", &TForm_devav_az::KigouJyusyoCopy}, {"NoCopy", &TForm_devav_az::NoCopy},
};

std::string ReadValue(TRegistry& reg, const char* name) {
  std::string v;
  reg.ReadString(name, v);  // absent reads as empty
  return v;
}

// A decimal integer, or nothing for any other text, so that a damaged value leaves the design
// size or place in force.
std::optional<int> ParseInt(const std::string& text) {
  int v = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v);
  if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return v;
}

const char* Flag(bool on) { return on ? "1" : "0"; }

}  // namespace

void TForm_devav_az::ReadSettings(TRegistry& reg) {
  const auto width = ParseInt(ReadValue(reg, "FormWidth"));
  const auto height = ParseInt(ReadValue(reg, "FormHeight"));
  const auto left = ParseInt(ReadValue(reg, "FormLeft"));
  const auto top = ParseInt(ReadValue(reg, "FormTop"));
  if (width && height && *width > 0 && *height > 0) resize(*width, *height);
  if (left && top) move(*left, *top);
  // Only exactly "0" turns a mark off; anything else, also a missing value, turns it on.
  Saisyoka->setChecked(ReadValue(reg, "Saisyoka") != "0");
  Edit_Todoufuken->setText(QString::fromStdString(ReadValue(reg, "Todoufuken")));
  Edit_Sichoson->setText(QString::fromStdString(ReadValue(reg, "Sichoson")));
  Edit_Kobetu->clear();
  for (const Mark& m : kReservationMarks) (this->*m.item)->setChecked(ReadValue(reg, m.name) != "0");
}

void TForm_devav_az::WriteWindowSettings(TRegistry& reg) {
  reg.WriteString("FormWidth", std::to_string(width()));
  reg.WriteString("FormHeight", std::to_string(height()));
  reg.WriteString("FormLeft", std::to_string(x()));
  reg.WriteString("FormTop", std::to_string(y()));
}

void TForm_devav_az::WriteFirstStartSettings(TRegistry& reg, const std::string& currentDir) {
  reg.WriteString("CurrentDir", currentDir);
  WriteWindowSettings(reg);
  reg.WriteString("Saisyoka", "0");
  reg.WriteString("Todoufuken", "");
  reg.WriteString("Sichoson", "");
  for (const Mark& m : kReservationMarks) reg.WriteString(m.name, m.item == &TForm_devav_az::NoCopy ? "1" : "0");
  NoCopy->setChecked(true);
}

void TForm_devav_az::ShowFirstStartDialog() {
  TForm_Set_ShortCut dialog(registry_, sink_, FileSystem::Default(), ProgramPath(), this);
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

  Sub_CreateYubinGrid();
  SearchText = ToCp932(Edit_Todoufuken->text());
  Sub_DeleteSpace();
  const std::string pref = SearchText;
  SearchText = ToCp932(Edit_Sichoson->text());
  Sub_DeleteSpace();
  FYubinGrid()->SetSakuinData("");
  FYubinGrid()->SetSakuinBango("");
  FYubinGrid()->SetSakuinTodoufuken(pref);
  FYubinGrid()->SetSakuinSichoson(SearchText);
  FYubinGrid()->SetSakuinKobetu("");
  RefreshGrid();
  AreaExitPending = false;
}

void TForm_devav_az::FormClose() {
  if (registryDeleted_) return;
  std::unique_ptr<TRegistry> reg = registry_.NewRegistry();
  if (!reg->OpenKey(kSettingsKey, false)) {
    ShowMessageBox(ui_text::kRegistryFailedAtClose, this);
    return;
  }
  WriteWindowSettings(*reg);
  reg->WriteString("Saisyoka", Flag(Saisyoka->isChecked()));
  reg->WriteString("Todoufuken", Edit_Todoufuken->text().toStdString());
  reg->WriteString("Sichoson", Edit_Sichoson->text().toStdString());
  for (const Mark& m : kReservationMarks) reg->WriteString(m.name, Flag((this->*m.item)->isChecked()));
  reg->CloseKey();
}

void TForm_devav_az::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

void TForm_devav_az::Sub_DeleteSpace() { ::pomaret::Sub_DeleteSpace(SearchText); }

}  // namespace pomaret
