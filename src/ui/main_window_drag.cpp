// Drag and drop on the window: the mouse-over marking of the two display fields, the drag of the
// marked texts into other programs, and the search of text dropped on the window.
#include <QApplication>
#include <QEvent>
#include <QLineEdit>

#include "dnd/data_types.h"
#include "dnd/drop_source.h"
#include "dnd/drop_target.h"
#include "dnd/qt/ole_runtime.h"
#include "lookup/lookup_query.h"
#include "platform/qt/qt_text.h"
#include "ui/copy_forms.h"
#include "ui/main_window.h"

namespace pomaret {

QColor TForm_devav_az::SkyBlue() { return QColor(166, 202, 240); }

void TForm_devav_az::SetMarked(QLineEdit* edit, bool marked) {
  StateOf(edit).marked = marked;
  QPalette p = edit->palette();
  p.setColor(QPalette::Base,
             marked ? SkyBlue() : QApplication::palette(edit).color(QPalette::Base));
  edit->setPalette(p);
}

void TForm_devav_az::Edit_DisplayYubinBangoMouseEnter() {
  QLineEdit* field = Edit_DisplayYubinBango;
  if (CodeText().empty()) return;
  if (!IsMarked(field)) {
    SetMarked(field, true);
  } else {
    // Marked, then marked with 〒, then neither.
    if (markInFront_) SetMarked(field, false);
    markInFront_ = !markInFront_;
    ShowChosenRow();
  }
}

void TForm_devav_az::Edit_DisplayZyusyoMouseEnter() {
  if (AddressText().empty()) return;
  SetMarked(Edit_DisplayZyusyo, !IsMarked(Edit_DisplayZyusyo));
}

void TForm_devav_az::Edit_DisplayYubinBangoMouseDown() { DragMarkedTexts(true); }

void TForm_devav_az::Edit_DisplayZyusyoMouseDown() { DragMarkedTexts(false); }

void TForm_devav_az::DragMarkedTexts(bool fromCode) {
  QLineEdit* field = fromCode ? Edit_DisplayYubinBango : Edit_DisplayZyusyo;
  if (!IsMarked(field)) return;  // an ordinary click
  const bool code = IsMarked(Edit_DisplayYubinBango);
  const bool address = IsMarked(Edit_DisplayZyusyo);
  const std::string text = FormText({false, code, address}, CodeText(), AddressText());
  const ComPtr<IDropSource> source(new TDropSource);
  const ComPtr<IDataObject> data(new TTextDataObject(text));
  OwnDrag = true;
  DWORD effect = DROPEFFECT_NONE;
  const HRESULT done =
      DoDragDrop(data.get(), source.get(), DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect, field);
  if (done == DRAGDROP_S_DROP) {
    markInFront_ = false;
    ShowChosenRow();
    SetMarked(Edit_DisplayYubinBango, false);
    SetMarked(Edit_DisplayZyusyo, false);
    // Only a drag from the code field also takes back the blue of a reserved copy.
    if (fromCode) {
      SetDisplayFontCopied(Edit_DisplayYubinBango, false);
      SetDisplayFontCopied(Edit_DisplayZyusyo, false);
    }
  }
  OwnDrag = false;
}

void TForm_devav_az::RegisterDropTarget() {
  auto* target = new TDropTarget(&kTextFormat, 1);
  target->OnDrop = [this](IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) {
    DropTargetDrop(data, keyState, pt, effect);
  };
  FDropTarget = target;
  CoLockObjectExternal(target, true, false);
  RegisterDragDrop(this, target);
}

void TForm_devav_az::RevokeDropTarget() {
  if (!FDropTarget) return;
  RevokeDragDrop(this);
  CoLockObjectExternal(FDropTarget, false, true);
  FDropTarget = nullptr;
}

void TForm_devav_az::DropTargetDrop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  if (OwnDrag) return;  // the window's own drag, let go over the window
  *effect = DROPEFFECT_COPY;
  std::string text;
  GetTextFromDataObject(data, text);
  SearchDroppedText(text);
  Sub_ShowSakuinDataResult();
  SetForegroundWindow(FindWindowA("TForm_devav_az"));
  AreaExitPending = false;
}

void TForm_devav_az::SearchDroppedText(const std::string& text) {
  const LookupQuery query = LookupQuery::DroppedText(text);
  SearchText = query.Text();
  Search(query);
}

bool TForm_devav_az::eventFilter(QObject* watched, QEvent* event) {
  const bool code = watched == Edit_DisplayYubinBango;
  if (code || watched == Edit_DisplayZyusyo) {
    bool& inside = code ? pointerInCode_ : pointerInAddress_;
    if (event->type() == QEvent::Enter) {
      // Qt also sends an entry when a pointer grab ends over the field, as after a drag begun
      // there; the pointer never left it, so that is no entry.
      if (!inside) code ? Edit_DisplayYubinBangoMouseEnter() : Edit_DisplayZyusyoMouseEnter();
      inside = true;
    } else if (event->type() == QEvent::Leave) {
      inside = false;
    } else if (event->type() == QEvent::MouseButtonPress &&
               IsMarked(static_cast<QLineEdit*>(watched))) {
      code ? Edit_DisplayYubinBangoMouseDown() : Edit_DisplayZyusyoMouseDown();
      return true;  // a drag, not a click into the text
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace pomaret
