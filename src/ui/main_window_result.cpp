// Row choice in the grid and the result display: a row without a code drills down a level, a row
// with one is the final result, which the reservation then copies.
#include <QApplication>
#include <QLineEdit>

#include "lookup/lookup_query.h"
#include "lookup/lookup_session.h"
#include "lookup/whole_address.h"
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
  chosen_ = {};
  markInFront_ = false;
  ShowChosenRow();
  for (QLineEdit* e : {Edit_DisplayYubinBango, Edit_DisplayZyusyo}) SetDisplayNormal(e);
}

void TForm_devav_az::ShowChosenRow() {
  Edit_DisplayYubinBango->setText(FromCp932(CodeText()));
  Edit_DisplayZyusyo->setText(FromCp932(AddressText()));
  // Both show from their start, as the user reads them.
  Edit_DisplayYubinBango->setCursorPosition(0);
  Edit_DisplayZyusyo->setCursorPosition(0);
}

void TForm_devav_az::FillDisplayFromRow(int row) {
  // The grid keeps the data's names, notes and all; the address handed on is the one a form takes.
  TYubinGrid& grid = Grid();
  RowAddresses whole = AddressesOfRow(grid, row);
  chosen_ = {grid.Cells(0, row), std::move(whole.withNotes), std::move(whole.withoutNotes)};
  markInFront_ = false;
  ShowChosenRow();
  SetDisplayNormal(Edit_DisplayYubinBango);
  SetDisplayNormal(Edit_DisplayZyusyo);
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
  const bool final = !Grid().Cells(0, row).empty();
  const LookupQuery drill = LookupQuery::Drill(Grid().Cells(1, row), Grid().Cells(2, row));
  FillDisplayFromRow(row);
  if (!final) {
    // With the chosen prefecture (and municipality) as its filters the search lists the next
    // level down.
    Search(drill);
  } else {
    session_->SetQuery(drill);
    SetFieldText(Edit_SakuinData, {});
    SetFieldText(Edit_YubinBango, {});
  }
  FillAreaFieldsFromGrid();
  Edit_ErrMessege->setText(FromCp932(Grid().ErrMessege()));
  ReservedCopy();
}

void TForm_devav_az::Sub_DisplayResult() {
  FillDisplayFromRow(gridView_->CurrentRow());
  SetFieldText(Edit_SakuinData, {});
  SetFieldText(Edit_YubinBango, {});
  FillAreaFieldsFromGrid();
  ReservedCopy();
}

}  // namespace pomaret
