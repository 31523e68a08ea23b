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

std::string TForm_devav_az::CodeText() const {
  return markInFront_ ? kPostalMark + chosen_.code : chosen_.code;
}

std::string TForm_devav_az::AddressText() const {
  return ChukiNozoku->isChecked() ? chosen_.addressWithoutNotes : chosen_.address;
}

void TForm_devav_az::CopyToClipboard(const std::string& text) {
  clipboard_.Clear();
  clipboard_.SetAsText(text);
  if (Saisyoka->isChecked()) MinimizeApplication();
}

void TForm_devav_az::ReservedCopy() {
  if (chosen_.code.empty()) return;
  // Settings may leave several items checked; the first in the table's order wins. NoCopy is never
  // read: none of the five checked means no copy.
  for (const CopyFormItem& item : kCopyFormItems) {
    if (!item.form || !(this->*item.reservation)->isChecked()) continue;
    const CopyForm form = *item.form;
    const std::string text = FormText(form, CodeText(), AddressText());
    clipboard_.Clear();
    clipboard_.SetAsText(text);
    if (form.code) SetDisplayFontCopied(Edit_DisplayYubinBango, true);
    if (form.address) SetDisplayFontCopied(Edit_DisplayZyusyo, true);
    if (Saisyoka->isChecked()) MinimizeApplication();
    return;
  }
}

void TForm_devav_az::PopupMenu1Popup() {
  const bool code = !CodeText().empty();
  const bool address = !AddressText().empty();
  // A form is offered when a text it holds is there: the combined forms with either.
  for (const CopyFormItem& item : kCopyFormItems) {
    if (!item.popup) continue;
    (this->*item.popup)->setEnabled((code && item.form->code) || (address && item.form->address));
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
    const std::string text = clipboard_.AsText();
    clipboard_.Clear();
    SearchDroppedText(text);
    Sub_ShowSakuinDataResult();
  }
  AreaExitPending = false;
}

}  // namespace pomaret
