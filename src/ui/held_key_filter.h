// One physical press of Enter is one press, whatever the X server reports while the key is held.
// Some servers report each auto-repeat as a release and a press without Qt's auto-repeat flag;
// what tells them apart is what the key did: a press while the key is already down, or a press
// with the very timestamp of the release before it. A release can reach no window at all (the
// dialog the press closed is gone, or the window it goes to is blocked by the dialog the press
// opened), so a key is taken as still down only for the window its press went to: a repeat goes
// where the press went.
#pragma once

#include <QObject>
#include <QPointer>

class QKeyEvent;

namespace pomaret {

class HeldEnterFilter final : public QObject {
  Q_OBJECT
 public:
  // Watches the key events of every window of the application while it lives.
  explicit HeldEnterFilter(QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // True when `press`, an Enter press at `window`, repeats a press of a key that was never let
  // go. Updates what the filter knows of the key.
  bool IsRepeat(const QKeyEvent& press, QObject* window);
  void Released(const QKeyEvent& release);

  bool down_ = false;
  // The window the press that put the key down went to; null once it is gone.
  QPointer<QObject> downAt_;
  // The timestamp of the last release; 0 when unknown, as for events a program made itself.
  quint64 releasedAt_ = 0;
};

}  // namespace pomaret
