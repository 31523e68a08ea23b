// One physical press of Enter is one press, whatever the X server reports while the key is held.
// Some servers report each auto-repeat as a release and a press without Qt's auto-repeat flag;
// what tells them apart is what the key did: a press while the key is already down, or a press
// with the very timestamp of the release before it.
#pragma once

#include <QObject>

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
  // True when `press`, an Enter press, repeats a press of a key that was never let go. Updates
  // what the filter knows of the key.
  bool IsRepeat(const QKeyEvent& press);
  void Released(const QKeyEvent& release);

  bool down_ = false;
  // The timestamp of the last release; 0 when unknown, as for events a program made itself.
  quint64 releasedAt_ = 0;
};

}  // namespace pomaret
