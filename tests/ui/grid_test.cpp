// The grid under the user's keys and buttons: which row a key-up or click chooses, and which keys
// and buttons do nothing there.
#include <QKeyEvent>
#include <QTest>

#include "ui/grid_view.h"
#include "window_driver.h"

namespace pomaret::test {
namespace {

class GridTest : public WindowTest {
 protected:
  // Enter held down: the first press, `repeats` auto-repeated release and press pairs as X11
  // sends them, and the real release.
  void HoldEnter(int repeats) {
    YubinGridView* view = window->GridView();
    auto send = [view](QEvent::Type type, bool autoRepeat) {
      QKeyEvent e(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), autoRepeat);
      QApplication::sendEvent(view, &e);
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < repeats; ++i) {
      send(QEvent::KeyRelease, true);
      send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
  }
};

TEST_F(GridTest, AHeldEnterChoosesOnce) {
  window->AllCopy->trigger();
  SetClipboardText("before");
  ClickCell(1, 1);  // 北海道
  ASSERT_EQ(Column(2), std::vector<QString>{"札幌市中央区"});
  HoldEnter(5);
  EXPECT_EQ(window->Edit_Sichoson->text(), "札幌市中央区");
  EXPECT_EQ(DataRows(), 3) << "the town areas are listed";
  EXPECT_EQ(window->Edit_DisplayYubinBango->text(), "") << "and none of them chosen";
  EXPECT_EQ(ClipboardText(), "before");
}

TEST_F(GridTest, EveryNewListingStartsOnItsFirstRow) {
  window->AllCopy->trigger();
  ClickCell(1, 13);  // 東京都, far down the list of prefectures
  ASSERT_EQ(Column(2), (std::vector<QString>{"千代田区", "中央区"}));
  EXPECT_EQ(window->GridView()->CurrentRow(), 1);
  KeyInGrid(Qt::Key_Return);
  EXPECT_EQ(window->Edit_Sichoson->text(), "千代田区");
  KeyInGrid(Qt::Key_Return);
  // Copied without Japan Post's note, as addresses are handed on by default.
  EXPECT_EQ(ClipboardText(), "100-0000　東京都千代田区");

  KeyInGrid(Qt::Key_Down);
  Type(window->Edit_SakuinData, "東京都");
  Tab();
  EXPECT_EQ(window->GridView()->CurrentRow(), 1) << "a typed search lists anew too";
}

TEST_F(GridTest, RightAndMiddleClicksLeaveTheCurrentRow) {
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    SCOPED_TRACE(button);
    OpenWindow();
    ClickCell(1, 13, button);
    QTest::mouseDClick(
        window->GridView()->viewport(), button, {},
        window->GridView()->visualRect(window->GridView()->model()->index(13, 1)).center());
    EXPECT_EQ(window->GridView()->CurrentRow(), 1);
    EXPECT_EQ(DataRows(), 47) << "nothing chosen";
    KeyInGrid(Qt::Key_Return);
    EXPECT_EQ(window->Edit_Todoufuken->text(), "北海道");
  }
}

TEST_F(GridTest, OnlyTheArrowAndPageKeysMoveInTheGrid) {
  struct Case {
    Qt::Key key;
    QString text;
    Qt::KeyboardModifiers modifiers;
    bool moves;
  } cases[] = {
      {Qt::Key_unknown, QStringLiteral("青"), Qt::NoModifier, false},  // type-ahead
      {Qt::Key_T, QStringLiteral("t"), Qt::NoModifier, false},
      {Qt::Key_C, {}, Qt::ControlModifier, false},  // copy of a cell
      {Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier, false},
      {Qt::Key_F2, {}, Qt::NoModifier, false},
      {Qt::Key_Down, {}, Qt::NoModifier, true},
      {Qt::Key_PageDown, {}, Qt::NoModifier, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    OpenWindow();
    SetClipboardText("before");
    ClickCell(1, 1);  // 北海道 lists one municipality
    ClickCell(1, 1);  // which lists two rows of town areas
    ASSERT_EQ(DataRows(), 3);
    QTest::sendKeyEvent(QTest::Click, window->GridView(), c.key, c.text, c.modifiers);
    EXPECT_EQ(window->GridView()->CurrentRow() > 1, c.moves);
    EXPECT_EQ(ClipboardText(), "before");
    EXPECT_EQ(window->Edit_DisplayYubinBango->text(), "");
  }
}

}  // namespace
}  // namespace pomaret::test
