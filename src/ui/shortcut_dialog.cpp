#include "ui/shortcut_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <utility>

#include "platform/qt/qt_text.h"
#include "shortcuts/shortcut_texts.h"
#include "shortcuts/shortcuts.h"

namespace pomaret {

// The shell link writes its launcher itself, replacing the old one in one step, so the file
// system is not needed here; it stays in the signature the window calls.
TForm_Set_ShortCut::TForm_Set_ShortCut(RegistryFactory& registry, MessageSink& messages,
                                       FileSystem& /*files*/, std::string programPath,
                                       QWidget* parent)
    : QDialog(parent),
      registry_(registry),
      messages_(messages),
      programPath_(std::move(programPath)) {
  setObjectName(QStringLiteral("Form_Set_ShortCut"));
  setWindowTitle(FromCp932(shortcut_text::kDialogCaption));
  setFixedSize(246, 198);

  Label1 = new QLabel(FromCp932(shortcut_text::kPlaceLabel), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->move(16, 16);
  Label1->adjustSize();

  CheckBox_Set_Start = new QCheckBox(FromCp932(shortcut_text::kStartMenuBox), this);
  CheckBox_Set_Start->setObjectName(QStringLiteral("CheckBox_Set_Start"));
  CheckBox_Set_Start->move(48, 48);
  CheckBox_Set_Start->adjustSize();
  // An installed program is in the menu already; a launcher of the user's would be a second
  // entry.
  const bool inMenu = SystemMenuEntryInstalled();
  CheckBox_Set_Start->setChecked(!inMenu);
  CheckBox_Set_Start->setEnabled(!inMenu);

  CheckBox_Desk_Top = new QCheckBox(FromCp932(shortcut_text::kDesktopBox), this);
  CheckBox_Desk_Top->setObjectName(QStringLiteral("CheckBox_Desk_Top"));
  CheckBox_Desk_Top->move(48, 88);
  CheckBox_Desk_Top->adjustSize();
  CheckBox_Desk_Top->setChecked(true);

  Button_Create = new QPushButton(FromCp932(shortcut_text::kCreateButton), this);
  Button_Create->setObjectName(QStringLiteral("Button_Create"));
  Button_Create->setGeometry(64, 136, 89, 33);
  connect(Button_Create, &QPushButton::clicked, this, &TForm_Set_ShortCut::Button_CreateClick);

  // Placed on the whole screen's centre rather than over the main window, which is still hidden
  // on the first start; an explicit move also keeps Qt from re-centring it over its parent.
  if (const QScreen* s = screen()) move(s->geometry().center() - rect().center());
}

void TForm_Set_ShortCut::Button_CreateClick() {
  CreateShortcuts(registry_, messages_, programPath_, CheckBox_Desk_Top->isChecked(),
                  CheckBox_Set_Start->isChecked());
  // Closes whatever was ticked or made: the offer is not repeated.
  accept();
}

}  // namespace pomaret
