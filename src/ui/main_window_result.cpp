// Row choice in the grid and the result display: a row without a code drills down a level, a row
// with one is the final result, which the reservation then copies.
#include <QApplication>
#include <QLineEdit>

#include "lookup/lookup_query.h"
#include "lookup/row_address.h"
#include "lookup/yubin_grid.h"
#include "platform/qt/qt_text.h"
#include "ui/grid_view.h"
#include "ui/main_window.h"

namespace pomaret {

void TForm_devav_az::SetDisplayNormal(QLineEdit* edit) {
  SetMarked(edit, false);
  SetDisplayFontCopied(edit, false);
}

void TForm_devav_az::SetDisplayFontCopied(QLineEdit* edit, bool copied) {
  StateOf(edit).copied = copied;
  QPalette p = edit->palette();
  p.setColor(QPalette::Text,
             copied ? CopiedColour() : QApplication::palette(edit).color(QPalette::Text));
  edit->setPalette(p);
}

void TForm_devav_az::ClearDisplay() {
  for (QLineEdit* e : {Edit_DisplayYubinBango, Edit_DisplayZyusyo}) {
    e->clear();
    SetDisplayNormal(e);
  }
}

void TForm_devav_az::FillDisplayFromRow(int row) {
  Edit_DisplayYubinBango->setText(FromCp932(grid_->Cells(0, row)));
  SetDisplayNormal(Edit_DisplayYubinBango);
  // The grid keeps the data's names, notes and all; the address handed on is the one a form takes.
  const std::string place =
      ChukiNozoku->isChecked() ? grid_->PlaceWithoutNotes(row) : grid_->Cells(3, row);
  Edit_DisplayZyusyo->setText(FromCp932(AddressOfRow(*grid_, row, place)));
  SetDisplayNormal(Edit_DisplayZyusyo);
  // A long address shows from its start, as the user reads it.
  Edit_DisplayZyusyo->setCursorPosition(0);
}

void TForm_devav_az::YubinGridKeyUp(int key, Qt::KeyboardModifiers) {
  // Both Enter keys are the one virtual key 13; Shift or Ctrl held with them still chooses.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) Sub_SelectRow();
}

void TForm_devav_az::YubinGridMouseUp(Qt::MouseButton button) {
  if (button == Qt::LeftButton) Sub_SelectRow();
}

void TForm_devav_az::Sub_SelectRow() {
  const int row = gridView_->CurrentRow();
  const std::string code = grid_->Cells(0, row);
  const std::string pref = grid_->Cells(1, row);
  const std::string city = grid_->Cells(2, row);
  LookupQuery::Drill(pref, city).ApplyTo(*grid_);
  FillDisplayFromRow(row);
  if (code.empty()) {
    // With the chosen prefecture (and municipality) as its filters the refresh lists the next
    // level down.
    grid_->Sub_SakuinSyori();
    gridView_->Reload();
  } else {
    SetFieldText(Edit_SakuinData, {});
    SetFieldText(Edit_YubinBango, {});
  }
  FillAreaFieldsFromGrid();
  Edit_ErrMessege->setText(FromCp932(grid_->ErrMessege()));
  if (!Edit_DisplayYubinBango->text().isEmpty()) ReservedCopy();
}

void TForm_devav_az::Sub_DisplayResult() {
  FillDisplayFromRow(gridView_->CurrentRow());
  SetFieldText(Edit_SakuinData, {});
  SetFieldText(Edit_YubinBango, {});
  FillAreaFieldsFromGrid();
  if (!Edit_DisplayYubinBango->text().isEmpty()) ReservedCopy();
}

}  // namespace pomaret
