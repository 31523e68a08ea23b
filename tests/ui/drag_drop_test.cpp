// Drag and drop on the window: the display fields' mouse-over marks, a drag started on them, and
// text dropped on the window from elsewhere.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QMimeData>
#include <QStyle>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>

#include "window_driver.h"

namespace pomaret::test {
namespace {

class DragDropTest : public WindowTest {
 protected:
  // The pointer comes onto the field from outside it.
  void Enter(QLineEdit* field) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(field, &leave);
    EnterAgain(field);
  }
  // An entry with no leave before it, as Qt sends one when a pointer grab ends over the field.
  void EnterAgain(QLineEdit* field) {
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), field->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(field, &enter);
  }
  // Shows 1000005 (丸の内) as the final result.
  void ShowResult() {
    Type(window->Edit_YubinBango, "1000005");
    Tab();
    ASSERT_EQ(window->Edit_DisplayYubinBango->text(), "100-0005");
  }
  bool Marked(const QLineEdit* field) const {
    const bool marked = window->IsMarked(field);
    const bool skyBlue = field->palette().color(QPalette::Base) == TForm_devav_az::SkyBlue();
    EXPECT_EQ(skyBlue, marked) << field->objectName().toStdString()
                               << ": background and state disagree";
    return marked;
  }

  // Sends a drag of `mime` over the window and drops it; returns whether the drop was taken.
  bool DropOnWindow(QMimeData& mime, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPoint at(300, 400);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, mods);
    QApplication::sendEvent(window.get(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::NoButton, mods);
    QApplication::sendEvent(window.get(), &drop);
    return drop.isAccepted();
  }

  // Sends a drag of `mime` over `over` and drops it there, as the window system delivers it:
  // to the innermost widget under the pointer that takes drops.
  bool DropOn(QWidget* over, QMimeData& mime) {
    QWidget* taker = over;
    while (taker && !taker->acceptDrops()) taker = taker->parentWidget();
    if (!taker) return false;
    const QPoint at = over->mapTo(taker, over->rect().center());
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(taker, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, actions, &mime, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(taker, &drop);
    return drop.isAccepted();
  }
};

TEST_F(DragDropTest, EnteringTheFieldsCyclesTheirMarks) {
  Enter(window->Edit_DisplayYubinBango);
  EXPECT_FALSE(Marked(window->Edit_DisplayYubinBango)) << "an empty field is never marked";
  ShowResult();
  QLineEdit* code = window->Edit_DisplayYubinBango;
  Enter(code);
  EXPECT_TRUE(Marked(code));
  EXPECT_EQ(code->palette().color(QPalette::Base), QColor(166, 202, 240));
  Enter(code);
  EXPECT_TRUE(Marked(code));
  EXPECT_EQ(code->text(), "〒100-0005");
  // All of it in view: the text, the line edit's margins of 2 and its frame on both sides.
  const int frame = code->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, code);
  EXPECT_LE(code->fontMetrics().horizontalAdvance(code->text()) + 2 * (2 + frame) + 1,
            code->width());
  Enter(code);
  EXPECT_FALSE(Marked(code));
  EXPECT_EQ(code->text(), "100-0005");

  QLineEdit* address = window->Edit_DisplayZyusyo;
  Enter(address);
  EXPECT_TRUE(Marked(address));
  Enter(address);
  EXPECT_FALSE(Marked(address));

  Enter(code);
  Enter(address);
  ShowResult();  // a new selection starts unmarked
  EXPECT_FALSE(Marked(code));
  EXPECT_FALSE(Marked(address));
}

TEST_F(DragDropTest, ADragBegunWithoutTheLeftButtonDropsAtOnceAndUnmarks) {
  ShowResult();
  QLineEdit* code = window->Edit_DisplayYubinBango;
  Enter(code);
  Enter(code);  // marked with 〒
  Enter(window->Edit_DisplayZyusyo);
  const std::vector<QString> before = Column(3);
  QTest::mousePress(window->Edit_DisplayZyusyo, Qt::RightButton);
  EXPECT_EQ(code->text(), "100-0005") << "the mark goes with the drop";
  EXPECT_FALSE(Marked(code));
  EXPECT_FALSE(Marked(window->Edit_DisplayZyusyo));
  EXPECT_EQ(Column(3), before) << "the window's own drop searches nothing";
  EXPECT_FALSE(TForm_devav_az::OwnDrag);

  // The drag's end over the field it began on is no entry: the marks stay off.
  EnterAgain(window->Edit_DisplayZyusyo);
  EnterAgain(code);
  EXPECT_FALSE(Marked(window->Edit_DisplayZyusyo));
  EXPECT_FALSE(Marked(code));
  Enter(window->Edit_DisplayZyusyo);
  EXPECT_TRUE(Marked(window->Edit_DisplayZyusyo)) << "a real entry marks again";

  // An unmarked field: a click, no drag.
  QTest::mousePress(code, Qt::RightButton);
  EXPECT_EQ(code->text(), "100-0005");
}

// Runs the user's hands, through the window system, as soon as a drag from `field` begins.
class WhenTheDragBegins final : public QObject {
 public:
  WhenTheDragBegins(QWidget* field, std::function<void()> hands)
      : field_(field), hands_(std::move(hands)) {
    field->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::ChildAdded) hands_();
    return false;
  }

 private:
  QWidget* field_;
  std::function<void()> hands_;
};

TEST_F(DragDropTest, ADragLetGoWhereNobodyTakesItCompletesAndEscapeKeepsTheMarks) {
  QWindow* w = window->windowHandle();
  const auto letGo = [w] { QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(3, 3)); };
  const auto escape = [w] { QTest::keyClick(w, Qt::Key_Escape); };
  const struct {
    const char* what;
    std::function<void()> hands;
    bool dropped;
  } cases[] = {
      {"let go over nothing", letGo, true},
      {"Escape", escape, false},
      // The drag's end may leave the button state as let go, though the button went up after
      // Escape had ended the drag.
      {"Escape, then let go",
       [&] {
         escape();
         letGo();
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QLineEdit* code = window->Edit_DisplayYubinBango;
    ShowResult();
    Enter(code);
    Enter(code);  // marked with 〒
    Enter(window->Edit_DisplayZyusyo);
    auto hands = std::make_unique<WhenTheDragBegins>(code, c.hands);
    // The button goes down as the window system knows it, beside the fields, and the press
    // reaches the code field.
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mousePress(code, Qt::LeftButton, {}, QPoint(5, 5));
    hands.reset();
    EXPECT_EQ(code->text(), c.dropped ? "100-0005" : "〒100-0005");
    EXPECT_EQ(Marked(code), !c.dropped);
    EXPECT_EQ(Marked(window->Edit_DisplayZyusyo), !c.dropped);
    EXPECT_FALSE(TForm_devav_az::OwnDrag);
    if (QGuiApplication::mouseButtons() != Qt::NoButton) letGo();
  }
}

TEST_F(DragDropTest, TextDroppedOnTheWindowIsSearchedWithoutItsSpaces) {
  QMimeData mime;
  mime.setText(QStringLiteral(" 東京都 千代田区\t"));
  EXPECT_TRUE(DropOnWindow(mime, Qt::ShiftModifier));
  EXPECT_EQ(window->Edit_Todoufuken->text(), "東京都");
  EXPECT_EQ(window->Edit_Sichoson->text(), "千代田区");
  EXPECT_FALSE(Column(3).empty());
  EXPECT_FALSE(window->AreaExitPendingSet());

  mime.setText(QStringLiteral("100-0005"));
  EXPECT_TRUE(DropOnWindow(mime));
  EXPECT_EQ(window->Edit_DisplayYubinBango->text(), "100-0005") << "a single result is shown";
}

TEST_F(DragDropTest, TextDroppedOnAnyInputFieldIsSearchedNotInserted) {
  for (QLineEdit* TForm_devav_az::*member :
       {&TForm_devav_az::Edit_SakuinData, &TForm_devav_az::Edit_YubinBango,
        &TForm_devav_az::Edit_Todoufuken, &TForm_devav_az::Edit_Sichoson,
        &TForm_devav_az::Edit_Kobetu}) {
    OpenWindow();
    QLineEdit* field = window.get()->*member;
    SCOPED_TRACE(field->objectName().toStdString());
    QMimeData mime;
    mime.setText(QStringLiteral("東京都千代田区"));
    EXPECT_TRUE(DropOn(field, mime));
    EXPECT_EQ(window->Edit_Todoufuken->text(), "東京都");
    EXPECT_EQ(window->Edit_Sichoson->text(), "千代田区");
    EXPECT_EQ(window->Edit_Kobetu->text(), "");
    EXPECT_EQ(window->Edit_YubinBango->text(), "");
    EXPECT_FALSE(Column(3).empty());
  }
}

TEST_F(DragDropTest, OwnDragsAndDragsWithoutTextAreNotSearched) {
  const std::vector<QString> before = Column(1);
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile("/tmp/ken_all.csv")});
  EXPECT_FALSE(DropOnWindow(files)) << "no text, no effect";
  files.setText(QStringLiteral("file:///tmp/ken_all.csv"));  // as X11 offers a file drag
  EXPECT_FALSE(DropOnWindow(files)) << "a file's name is no text to search";
  EXPECT_EQ(window->Edit_SakuinData->text(), "");

  QMimeData text;
  text.setText(QStringLiteral("北海道"));
  TForm_devav_az::OwnDrag = true;
  DropOnWindow(text);
  TForm_devav_az::OwnDrag = false;
  EXPECT_EQ(Column(1), before);
  EXPECT_EQ(window->Edit_Todoufuken->text(), "");
}

}  // namespace
}  // namespace pomaret::test
