// Limits a field to a number of bytes as code page 932 counts them, so that a full-width character
// takes two of the field's bytes. Like an edit box's maximum length, it cuts what was typed or
// pasted to the room that is left instead of refusing it whole.
#pragma once

#include <QValidator>
#include <string>
#include <string_view>

class QLineEdit;

namespace pomaret {

class ByteLimitValidator final : public QValidator {
 public:
  using Reading = std::string (*)(std::string_view);
  // Follows `edit`'s text to tell what a change inserted. With `reading`, the limit applies to the
  // text as it will be read rather than as typed.
  ByteLimitValidator(int maxBytes, QLineEdit* edit, Reading reading = nullptr);
  State validate(QString& input, int& pos) const override;

 private:
  bool Fits(const QString& text) const;
  // The longest start of `text` that fits after `head` and before `tail`, never splitting a
  // character.
  QString LongestFitting(const QString& head, const QString& text, const QString& tail) const;

  int maxBytes_;
  Reading reading_;
  QString before_;
};

}  // namespace pomaret
