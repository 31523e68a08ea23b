/*
 * Paints a text wider than the room inside the field itself, cut at the right with an ellipsis,
 * and puts the whole text in the tooltip. The tooltip is refreshed on each text change and resize,
 * the two events that change whether the text fits, while painting checks the fit again every
 * time.
 */
#include "ui/message_field.h"

#include <QPainter>

namespace pomaret {

namespace {

// A line edit's text starts this far in from its contents, on each side.
constexpr int kTextMargin = 2;

}  // namespace

MessageField::MessageField(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);
  connect(this, &QLineEdit::textChanged, this, &MessageField::UpdateToolTip);
}

int MessageField::TextRoom() const { return contentsRect().width() - 2 * kTextMargin; }

bool MessageField::Elided() const { return fontMetrics().horizontalAdvance(text()) > TextRoom(); }

void MessageField::paintEvent(QPaintEvent* event) {
  // A text that fits is drawn by the line edit as usual; from here on, none of the line edit's own
  // painting runs.
  if (!Elided()) return QLineEdit::paintEvent(event);
  QPainter painter(this);
  painter.fillRect(rect(), palette().brush(QPalette::Base));
  painter.setPen(palette().color(QPalette::Text));
  painter.setFont(font());
  const QRect room = contentsRect().adjusted(kTextMargin, 0, -kTextMargin, 0);
  painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
}

void MessageField::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  UpdateToolTip();
}

void MessageField::UpdateToolTip() { setToolTip(Elided() ? text() : QString()); }

}  // namespace pomaret
