// The Enter key in the five input fields: the search a click on 開始 would start from there.
#include <QLineEdit>
#include <QPushButton>

#include "ui/main_window.h"

namespace pomaret {

void TForm_devav_az::WireEnterKey() {
  for (QLineEdit* field :
       {Edit_SakuinData, Edit_YubinBango, Edit_Todoufuken, Edit_Sichoson, Edit_Kobetu}) {
    connect(field, &QLineEdit::returnPressed, this, [this, field] { FieldEnterPressed(field); });
  }
}

void TForm_devav_az::FieldEnterPressed(QLineEdit* field) {
  // A click on the button takes the focus, so the field's exit handler runs first; here the focus
  // stays where the search leaves it.
  FocusMoved(field, Button_Kaisi);
  Button_KaisiClick();
}

}  // namespace pomaret
