#include "ui/byte_limit_validator.h"

#include <QLineEdit>

#include "platform/qt/qt_text.h"

namespace pomaret {

ByteLimitValidator::ByteLimitValidator(int maxBytes, QLineEdit* edit, Reading reading)
    : QValidator(edit), maxBytes_(maxBytes), reading_(reading), before_(edit->text()) {
  connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
  // QLineEdit puts a text the validator cut back as if the program had set it, which clears the
  // modified mark; an edit box with a length limit stays modified after a cut paste, so that
  // leaving it searches. The rewrite is still reported as the user's edit.
  connect(edit, &QLineEdit::textEdited, this, [edit] { edit->setModified(true); });
}

bool ByteLimitValidator::Fits(const QString& text) const {
  const std::string bytes = ToCp932(text);
  const std::size_t size = reading_ ? reading_(bytes).size() : bytes.size();
  return static_cast<int>(size) <= maxBytes_;
}

QString ByteLimitValidator::LongestFitting(const QString& head, const QString& text,
                                           const QString& tail) const {
  QString out;
  // A reading may drop characters (spaces, a leading 〒), so a fitting start can be longer than
  // the limit; but not without end, or a huge paste of spaces would take quadratic time.
  const int most = 4 * maxBytes_ + 16;
  for (int i = 0; i < text.size() && out.size() < most;) {
    const int len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString longer = out + text.mid(i, len);
    if (!Fits(head + longer + tail)) break;
    out = longer;
    i += len;
  }
  return out;
}

QValidator::State ByteLimitValidator::validate(QString& input, int& pos) const {
  if (Fits(input)) return Acceptable;
  // What the change inserted lies between the parts it shares with the text before it.
  int head = 0;
  while (head < before_.size() && head < input.size() && before_[head] == input[head]) ++head;
  int tail = 0;
  while (tail < before_.size() - head && tail < input.size() - head &&
         before_[before_.size() - 1 - tail] == input[input.size() - 1 - tail])
    ++tail;
  const QString left = input.left(head), right = input.right(tail);
  if (!Fits(left + right)) {
    input = LongestFitting({}, input, {});
    pos = std::min(pos, static_cast<int>(input.size()));
    return Acceptable;
  }
  const QString inserted = LongestFitting(left, input.mid(head, input.size() - head - tail), right);
  input = left + inserted + right;
  pos = head + inserted.size();
  return Acceptable;
}

}  // namespace pomaret
