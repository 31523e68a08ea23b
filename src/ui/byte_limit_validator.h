// Limits a field to a number of bytes as code page 932 counts them, so that a full-width character
// takes two of the field's bytes. Like an edit box's maximum length, it cuts what was typed or
// pasted to the room that is left instead of refusing it whole.
#pragma once

#include <QValidator>

class QLineEdit;

namespace pomaret {

class ByteLimitValidator final : public QValidator {
 public:
  // Follows `edit`'s text to tell what a change inserted.
  ByteLimitValidator(int maxBytes, QLineEdit* edit);
  State validate(QString& input, int& pos) const override;

 private:
  int maxBytes_;
  QString before_;
};

}  // namespace pomaret
