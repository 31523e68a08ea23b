#include "ui/byte_limit_validator.h"

#include <QLineEdit>

#include "platform/qt/qt_text.h"

namespace pomaret {

namespace {

int Bytes(const QString& s) { return static_cast<int>(ToCp932(s).size()); }

// The longest start of `text` that takes at most `room` bytes, never splitting a character.
QString Fit(const QString& text, int room) {
  QString out;
  for (int i = 0; i < text.size();) {
    const int len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString c = text.mid(i, len);
    room -= Bytes(c);
    if (room < 0) break;
    out += c;
    i += len;
  }
  return out;
}

}  // namespace

ByteLimitValidator::ByteLimitValidator(int maxBytes, QLineEdit* edit)
    : QValidator(edit), maxBytes_(maxBytes), before_(edit->text()) {
  connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
}

QValidator::State ByteLimitValidator::validate(QString& input, int& pos) const {
  if (Bytes(input) <= maxBytes_) return Acceptable;
  // What the change inserted lies between the parts it shares with the text before it.
  int head = 0;
  while (head < before_.size() && head < input.size() && before_[head] == input[head]) ++head;
  int tail = 0;
  while (tail < before_.size() - head && tail < input.size() - head &&
         before_[before_.size() - 1 - tail] == input[input.size() - 1 - tail])
    ++tail;
  const QString kept = input.left(head) + input.right(tail);
  const int room = maxBytes_ - Bytes(kept);
  if (room < 0) {
    input = Fit(input, maxBytes_);
    pos = std::min(pos, static_cast<int>(input.size()));
    return Acceptable;
  }
  const QString inserted = Fit(input.mid(head, input.size() - head - tail), room);
  input = input.left(head) + inserted + input.right(tail);
  pos = head + inserted.size();
  return Acceptable;
}

}  // namespace pomaret
