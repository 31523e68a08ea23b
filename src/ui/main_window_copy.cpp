// Copying the shown code and address in the five forms, by reservation or from the popup menu,
// and the paste search, which searches the clipboard's text as a dropped text.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>

#include "lookup/yubin_grid.h"
#include "platform/qt/desktop_services.h"
#include "platform/qt/qt_text.h"
#include "platform/text_join.h"
#include "ui/copy_forms.h"
#include "ui/grid_view.h"
#include "ui/main_window.h"
#include "ui/ui_texts.h"

namespace pomaret {

QColor TForm_devav_az::CopiedColour() { return QColor(0, 0, 255); }

std::string TForm_devav_az::CodeText() const { return ToCp932(Edit_DisplayYubinBango->text()); }
std::string TForm_devav_az::AddressText() const { return ToCp932(Edit_DisplayZyusyo->text()); }

void TForm_devav_az::CopyToClipboard(const std::string& text) {
  clipboard_.Clear();
  clipboard_.SetAsText(text);
  if (Saisyoka->isChecked()) MinimizeApplication();
}

void TForm_devav_az::ReservedCopy() {
  if (Edit_DisplayYubinBango->text().isEmpty()) return;
  // Settings may leave several items checked; the first in this order wins. NoCopy is never read:
  // none of the five checked means no copy.
  const std::pair<QAction*, CopyForm> reservations[] = {
      {JyusyCopy, CopyForm::Address},
      {YubinBangoCopy, CopyForm::Code},
      {AllCopy, CopyForm::CodeAndAddress},
      {KigouCopy, CopyForm::MarkAndCode},
      {KigouJyusyoCopy, CopyForm::MarkCodeAndAddress},
  };
  for (const auto& [item, form] : reservations) {
    if (!item->isChecked()) continue;
    const std::string text = FormText(form, CodeText(), AddressText());
    clipboard_.Clear();
    clipboard_.SetAsText(text);
    if (HasCode(form)) SetDisplayFontCopied(Edit_DisplayYubinBango, true);
    if (HasAddress(form)) SetDisplayFontCopied(Edit_DisplayZyusyo, true);
    if (Saisyoka->isChecked()) MinimizeApplication();
    return;
  }
}

void TForm_devav_az::PopupMenu1Popup() {
  const bool code = !Edit_DisplayYubinBango->text().isEmpty();
  const bool address = !Edit_DisplayZyusyo->text().isEmpty();
  PupJyusyCopy->setEnabled(address);
  PupYubinBangoCopy->setEnabled(code);
  PupAllCopy->setEnabled(code || address);
  PupKigouCopy->setEnabled(code);
  PupKigouJyusyCopy->setEnabled(code || address);
  PupPaste->setEnabled(clipboard_.HasText());
}

void TForm_devav_az::PupJyusyCopyClick() {
  CopyToClipboard(FormText(CopyForm::Address, CodeText(), AddressText()));
}
void TForm_devav_az::PupYubinBangoCopyClick() {
  CopyToClipboard(FormText(CopyForm::Code, CodeText(), AddressText()));
}
void TForm_devav_az::PupAllCopyClick() {
  CopyToClipboard(FormText(CopyForm::CodeAndAddress, CodeText(), AddressText()));
}
void TForm_devav_az::PupKigouCopyClick() {
  CopyToClipboard(FormText(CopyForm::MarkAndCode, CodeText(), AddressText()));
}
void TForm_devav_az::PupKigouJyusyCopyClick() {
  CopyToClipboard(FormText(CopyForm::MarkCodeAndAddress, CodeText(), AddressText()));
}

void TForm_devav_az::PupPasteClick() {
  // The item is enabled only with text there, but the clipboard may have changed since the menu
  // opened.
  if (!clipboard_.HasText()) {
    Edit_ErrMessege->setText(ui_text::kPasteNoText);
  } else {
    SetSakuinDataFromText(clipboard_.AsText());
    clipboard_.Clear();
    RefreshGrid();
    Sub_ShowSakuinDataResult();
  }
  AreaExitPending = false;
}

}  // namespace pomaret
