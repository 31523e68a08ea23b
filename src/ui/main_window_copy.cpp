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
#include "ui/copy_form_items.h"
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
  // Settings may leave several items checked; the first in the table's order wins. NoCopy is never
  // read: none of the five checked means no copy.
  for (const CopyFormItem& item : kCopyFormItems) {
    if (!item.form || !(this->*item.reservation)->isChecked()) continue;
    const CopyForm form = *item.form;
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
  // A form is offered when a text it holds is there: the combined forms with either.
  for (const CopyFormItem& item : kCopyFormItems) {
    if (!item.popup) continue;
    (this->*item.popup)
        ->setEnabled((code && HasCode(*item.form)) || (address && HasAddress(*item.form)));
  }
  PupPaste->setEnabled(clipboard_.HasText());
}

void TForm_devav_az::PupCopyClick(CopyForm form) {
  CopyToClipboard(FormText(form, CodeText(), AddressText()));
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
