// The window's red message field: a read-only line that shows a text wider than itself cut with
// an ellipsis, and the whole text as its tooltip, so that a long message never runs over its
// neighbours and can still be read.
#pragma once

#include <QLineEdit>

namespace pomaret {

class MessageField final : public QLineEdit {
  Q_OBJECT
 public:
  explicit MessageField(QWidget* parent);
  // True while the text is wider than the field can show.
  bool Elided() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The width the text is drawn in.
  int TextRoom() const;
  void UpdateToolTip();
};

}  // namespace pomaret
