#include "ui/held_key_filter.h"

#include <QApplication>
#include <QKeyEvent>

namespace pomaret {

namespace {

bool IsEnter(const QKeyEvent& e) { return e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter; }

}  // namespace

HeldEnterFilter::HeldEnterFilter(QObject* parent) : QObject(parent) {
  qApp->installEventFilter(this);
}

bool HeldEnterFilter::IsRepeat(const QKeyEvent& press, QObject* window) {
  const bool sameInstant = releasedAt_ != 0 && press.timestamp() == releasedAt_;
  const bool stillDown = down_ && downAt_ == window;
  const bool repeat = press.isAutoRepeat() || stillDown || sameInstant;
  if (!repeat) downAt_ = window;
  down_ = true;
  return repeat;
}

void HeldEnterFilter::Released(const QKeyEvent& release) {
  down_ = false;
  releasedAt_ = release.timestamp();
}

bool HeldEnterFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ApplicationDeactivate) {
    // A release that went to another program is never seen; the next press is a new one.
    down_ = false;
    releasedAt_ = 0;
  }
  // A key event reaches its window first and is then handed to the focus widget and, when that
  // ignores it, to each parent in turn; only its arrival at the window is a key's own deed.
  const bool press = event->type() == QEvent::KeyPress;
  if (!watched->isWindowType() || (!press && event->type() != QEvent::KeyRelease)) return false;
  const auto& e = static_cast<const QKeyEvent&>(*event);
  if (!IsEnter(e)) return false;
  // A repeat reaches no widget: neither a field's search nor the grid's choice runs again.
  if (press) return IsRepeat(e, watched);
  if (!e.isAutoRepeat()) Released(e);
  return false;
}

}  // namespace pomaret
