// Searching from the window as a user does it: typing into the fields and leaving them, the two
// buttons, choosing grid rows; checked by what the window shows afterwards.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "lookup/yubin_grid.h"
#include "ui/grid_view.h"
#include "ui/ui_texts.h"
#include "window_driver.h"

namespace pomaret::test {
namespace {

using Search = WindowTest;

TEST_F(Search, EveryEntryShowsItsOutcomeAsTheTableSays) {
  struct Case {
    const char* name;
    std::function<void()> act;
    // SakuinData, YubinBango, Todoufuken, Sichoson, Kobetu.
    QStringList fields;
    QString displayCode, displayAddress, message, focus;
    bool dataInUse, codeInUse;
    int rows;
  };
  TForm_devav_az* w = nullptr;  // the window of the running case
  const QString tokyo = "東京都", chiyoda = "千代田区";
  const Case cases[] = {
      {"address listing",
       [&] {
         Type(w->Edit_SakuinData, "東京都千代田区");
         Tab();
       },
       {"", "", tokyo, chiyoda, ""},
       "",
       "",
       "",
       "YubinGrid",
       true,
       true,
       6},
      {"address with one entry",
       [&] {
         Type(w->Edit_SakuinData, "東京都 千代田区丸の内");
         Tab();
       },
       {"", "", tokyo, chiyoda, "丸の内"},
       "100-0005",
       "東京都千代田区丸の内",
       "",
       "Edit_SakuinData",
       true,
       true,
       1},
      {"address that finds nothing stays",
       [&] {
         Type(w->Edit_SakuinData, "無い県無い市存在しない");
         Tab();
       },
       {"無い県無い市存在しない", "", "無い県", "無い市", "存在しない"},
       "",
       "",
       "該当なし",
       "Edit_SakuinData",
       true,
       true,
       0},
      {"address whose place does not exist lists its municipality and says so",
       [&] {
         Type(w->Edit_SakuinData, "東京都千代田区存在しない1-1");
         Tab();
       },
       {"東京都千代田区存在しない1-1", "", tokyo, chiyoda, ""},
       "",
       "",
       "該当する町域なし",
       "Edit_SakuinData",
       true,
       true,
       6},
      {"address whose municipality does not exist lists its prefecture and says so",
       [&] {
         Type(w->Edit_SakuinData, "東京都架空区存在町1-1");
         Tab();
       },
       {"東京都架空区存在町1-1", "", tokyo, "", ""},
       "",
       "",
       "該当する市区町村なし",
       "Edit_SakuinData",
       true,
       true,
       2},
      {"code with one entry",
       [&] {
         Type(w->Edit_YubinBango, "1000005");
         Tab();
       },
       {"", "", "", "", ""},
       "100-0005",
       "東京都千代田区丸の内",
       "",
       "Edit_YubinBango",
       false,
       true,
       1},
      {"code listing keeps the code",
       [&] {
         Type(w->Edit_YubinBango, "100");
         Tab();
       },
       {"", "100", "", "", ""},
       "",
       "",
       "",
       "YubinGrid",
       false,
       true,
       6},
      {"code as an input method types it, longer than the field until read",
       [&] {
         Type(w->Edit_YubinBango, "〒１００－０００５");
         Tab();
       },
       {"", "", "", "", ""},
       "100-0005",
       "東京都千代田区丸の内",
       "",
       "Edit_YubinBango",
       false,
       true,
       1},
      {"code as typed is shown as read",
       [&] {
         Type(w->Edit_YubinBango, "１００");
         Tab();
       },
       {"", "100", "", "", ""},
       "",
       "",
       "",
       "YubinGrid",
       false,
       true,
       6},
      {"code that finds nothing",
       [&] {
         Type(w->Edit_YubinBango, "9999999");
         Tab();
       },
       {"", "9999999", "", "", ""},
       "",
       "",
       "該当郵便番号なし",
       "Edit_YubinBango",
       false,
       true,
       0},
      {"area search on leaving the place field; one municipality is a list",
       [&] {
         Type(w->Edit_Todoufuken, "北海道");
         Tab();
         Tab();
         Tab();
       },
       {"", "", "北海道", "", ""},
       "",
       "",
       "",
       "YubinGrid",
       false,
       false,
       1},
      {"area search that finds nothing",
       [&] {
         Type(w->Edit_Todoufuken, "無い県");
         Tab();
         Tab();
         Tab();
       },
       {"", "", "無い県", "", ""},
       "",
       "",
       "該当なし",
       "Edit_Todoufuken",
       false,
       false,
       0},
      {"start button after the prefecture field",
       [&] {
         Type(w->Edit_Todoufuken, "東京都");
         Click(w->Button_Kaisi);
       },
       {"", "", tokyo, "", ""},
       "",
       "",
       "",
       "YubinGrid",
       false,
       false,
       2},
      {"municipality typed with a space",
       [&] {
         Type(w->Edit_Todoufuken, "東京都");
         Type(w->Edit_Sichoson, "千代田 区");
         Tab();
         Tab();
       },
       {"", "", tokyo, chiyoda, ""},
       "",
       "",
       "",
       "YubinGrid",
       false,
       false,
       6},
      {"a lone space lists every prefecture",
       [&] {
         Type(w->Edit_YubinBango, "100");
         Tab();
         Type(w->Edit_SakuinData, "　");
         Tab();
       },
       {"", "", "", "", ""},
       "",
       "",
       "",
       "YubinGrid",
       true,
       true,
       47},
      {"two spaces keep the other filters",
       [&] {
         Type(w->Edit_Todoufuken, "東京都");
         Click(w->Button_Kaisi);
         Type(w->Edit_SakuinData, "  ");
         Tab();
       },
       {"", "", tokyo, "", ""},
       "",
       "",
       "",
       "YubinGrid",
       true,
       true,
       2},
      {"an unchanged address field searches nothing",
       [&] {
         w->Edit_SakuinData->setText("北海道");
         Click(w->Edit_SakuinData);
         Tab();
       },
       {"北海道", "", "", "", ""},
       "",
       "",
       "",
       "Edit_YubinBango",
       true,
       true,
       47},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWindow();
    w = window.get();
    c.act();
    const QStringList fields = {w->Edit_SakuinData->text(), w->Edit_YubinBango->text(),
                                w->Edit_Todoufuken->text(), w->Edit_Sichoson->text(),
                                w->Edit_Kobetu->text()};
    EXPECT_EQ(fields, c.fields);
    EXPECT_EQ(w->Edit_DisplayYubinBango->text(), c.displayCode);
    EXPECT_EQ(w->Edit_DisplayZyusyo->text(), c.displayAddress);
    EXPECT_EQ(w->Edit_ErrMessege->text(), c.message);
    EXPECT_EQ(Focused(), c.focus);
    EXPECT_EQ(InUse(w->Edit_SakuinData), c.dataInUse);
    EXPECT_EQ(InUse(w->Edit_YubinBango), c.codeInUse);
    EXPECT_EQ(DataRows(), c.rows);
  }
}

TEST_F(Search, LeavingAFieldIsAMoveInsideTheWindowNotAMenuOrAnotherWindow) {
  Type(window->Edit_SakuinData, "東京都千代田区");
  // Another window taking the focus, and the window coming back, start no search.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  EXPECT_EQ(DataRows(), 47);
  EXPECT_EQ(Focused(), "Edit_SakuinData");
  // Nor does the popup menu opening over the field.
  window->PopupMenu1->popup(window->mapToGlobal(QPoint(20, 20)));
  QApplication::processEvents();
  window->PopupMenu1->close();
  EXPECT_EQ(DataRows(), 47);
  // A click on a display field is a move inside the window.
  Click(window->Edit_DisplayZyusyo);
  EXPECT_EQ(DataRows(), 6);
  EXPECT_EQ(Focused(), "YubinGrid");
}

TEST_F(Search, TheMessageFieldHintsWhenSeveralRowsAreEquallyGood) {
  // 本町 of many cities: each as good as the first.
  Type(window->Edit_SakuinData, "本町");
  Tab();
  EXPECT_GT(DataRows(), 1);
  EXPECT_EQ(window->Edit_ErrMessege->text(), "候補が複数");
  // One town of that name: no hint.
  Type(window->Edit_SakuinData, "東京都千代田区霞が関1-1");
  Tab();
  EXPECT_EQ(window->Edit_ErrMessege->text(), "");
}

TEST_F(Search, AFieldLeftWithItsMarkSearchesAgainWhenLeftAgain) {
  // Nothing found: the address stays with its mark, so Tab searches again and comes back.
  Type(window->Edit_SakuinData, "無い県無い市存在しない");
  Tab();
  ASSERT_EQ(window->Edit_ErrMessege->text(), "該当なし");
  ASSERT_EQ(Focused(), "Edit_SakuinData");
  Tab();
  EXPECT_EQ(Focused(), "Edit_SakuinData");
  EXPECT_EQ(window->Edit_SakuinData->text(), "無い県無い市存在しない");

  // A listing leaves the code in its field with its mark: leaving it again lists again.
  OpenWindow();
  Type(window->Edit_YubinBango, "100");
  Tab();
  ASSERT_EQ(Focused(), "YubinGrid");
  Click(window->Edit_YubinBango);
  Tab();
  EXPECT_EQ(Focused(), "YubinGrid");
  EXPECT_EQ(window->Edit_YubinBango->text(), "100");

  // The program putting the same text into a field keeps its mark: the prefecture typed before
  // an address search still counts as changed when the place field is left.
  OpenWindow();
  Type(window->Edit_Todoufuken, "東京都");
  Type(window->Edit_SakuinData, "東京都千代田区");
  Tab();
  ASSERT_TRUE(InUse(window->Edit_SakuinData));
  Click(window->Edit_Kobetu);
  Tab();
  EXPECT_FALSE(InUse(window->Edit_SakuinData)) << "an area search ran";
  EXPECT_EQ(DataRows(), 6);
}

TEST_F(Search, TabSkipsTheFieldsTheListingDoesNotUse) {
  Type(window->Edit_YubinBango, "100");
  Tab();
  ASSERT_EQ(Focused(), "YubinGrid");
  Tab();  // past the grid the cycle starts again, without the grey address field
  EXPECT_EQ(Focused(), "Edit_YubinBango");
  Type(window->Edit_YubinBango, "");                // emptied: leaving it searches nothing
  Type(window->Edit_SakuinData, "東京都千代田区");  // a grey field still takes a click and typing
  EXPECT_EQ(DataRows(), 6);
  Tab();
  ASSERT_EQ(Focused(), "YubinGrid");
  Tab();
  EXPECT_EQ(Focused(), "Edit_SakuinData") << "white again after an address search";
}

TEST_F(Search, ANameMissingOnlyWhereTheAreaFieldsLimitItSaysWhereItWasLookedFor) {
  const struct {
    QString pref, city, place, message;
  } cases[] = {
      {"東京都", "", "本町", "該当なし（東京都の中）"},  // 本町 is in 北海道
      {"東京都", "千代田区", "本町", "該当なし（東京都千代田区の中）"},
      {"東京都", "", "無い地名", "該当なし"},
      {"", "", "無い地名", "該当なし"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place.toStdString());
    Type(window->Edit_Todoufuken, c.pref);
    Type(window->Edit_Sichoson, c.city);
    Type(window->Edit_Kobetu, c.place);
    Tab();
    EXPECT_EQ(window->Edit_ErrMessege->text(), c.message);
    EXPECT_EQ(window->Edit_Todoufuken->text(), c.pref) << "the search that was asked stays";
    EXPECT_EQ(Focused(), "Edit_Todoufuken");
  }
}

// A message longer than the design's field takes its room from the address display instead of
// covering it, leaving a shown address whole; what still does not fit is cut, the whole message
// in the field's tooltip.
TEST_F(Search, LongMessagesFitBesideTheAddressDisplay) {
  const QLineEdit* field = window->Edit_ErrMessege;
  const QLineEdit* display = window->Edit_DisplayZyusyo;
  const auto fits = [&](const QString& message) {
    EXPECT_EQ(field->text(), message) << "the text stays whole";
    EXPECT_FALSE(field->geometry().intersects(display->geometry()));
    EXPECT_LE(field->geometry().right(), window->Panel_Hiyozi->width());
    const bool whole = field->fontMetrics().horizontalAdvance(message) <= field->width() - 4;
    EXPECT_EQ(field->toolTip(), whole ? QString() : message);
    return whole;
  };
  Type(window->Edit_Todoufuken, "北海道");
  Type(window->Edit_Sichoson, "札幌市中央区");
  Type(window->Edit_Kobetu, "丸の内");
  Tab();
  EXPECT_TRUE(fits("該当なし（北海道札幌市中央区の中）"));

  // A letterhead's code the address disagrees with, beside the address it found.
  Type(window->Edit_SakuinData, "〒060-0011 東京都千代田区丸の内");
  Tab();
  ASSERT_EQ(display->text(), "東京都千代田区丸の内");
  EXPECT_TRUE(fits(ui_text::kAddressOverCode));
  EXPECT_GT(display->width(), display->fontMetrics().horizontalAdvance(display->text()));

  // Where to build the index, in a narrow window.
  window->resize(520, window->height());
  window->Edit_ErrMessege->setText(ui_text::kNoIndexHint);
  EXPECT_FALSE(fits(ui_text::kNoIndexHint));
  window->resize(900, window->height());
  window->Edit_ErrMessege->setText({});
  EXPECT_EQ(field->width(), 100) << "an empty message takes the design's room";
  EXPECT_EQ(display->width(), window->Panel_Hiyozi->width() - (730 - 412)) << "and gives it back";
}

TEST_F(Search, TheStartButtonSearchesOnlyRightAfterAChangedAreaField) {
  Type(window->Edit_Todoufuken, "東京都");
  Tab();
  ASSERT_EQ(DataRows(), 47) << "moving on to the municipality field searches nothing";
  Click(window->Button_Kaisi);
  ASSERT_EQ(DataRows(), 2);
  ClickCell(2, 1);  // drill into 千代田区
  ASSERT_EQ(DataRows(), 6);
  Click(window->Button_Kaisi);
  EXPECT_EQ(DataRows(), 6) << "the same fields again do nothing";
}

TEST_F(Search, BackGoesUpOneLevelAtATime) {
  Type(window->Edit_Todoufuken, "東京都");
  Type(window->Edit_Sichoson, "千代田区");
  Type(window->Edit_Kobetu, "丸の内");
  Tab();
  ASSERT_EQ(window->Edit_DisplayYubinBango->text(), "100-0005");
  const struct {
    QString pref, city;
    int rows;
  } levels[] = {{"東京都", "千代田区", 6}, {"東京都", "", 2}, {"", "", 47}, {"", "", 47}};
  for (const auto& level : levels) {
    Click(window->Button_Buk);
    EXPECT_EQ(window->Edit_Todoufuken->text(), level.pref);
    EXPECT_EQ(window->Edit_Sichoson->text(), level.city);
    EXPECT_EQ(window->Edit_Kobetu->text(), "");
    EXPECT_EQ(DataRows(), level.rows);
    EXPECT_EQ(window->Edit_DisplayYubinBango->text(), "");
    EXPECT_EQ(Focused(), "YubinGrid");
  }
  EXPECT_FALSE(InUse(window->Edit_SakuinData)) << "the back button leaves the marks alone";
}

TEST_F(Search, ChoosingRowsDrillsDownAndShowsTheFinalRow) {
  window->AllCopy->trigger();
  SetClipboardText("before");
  window->GridView()->setFocus();
  KeyInGrid(Qt::Key_Return);  // row 1: 北海道
  EXPECT_EQ(Column(2), std::vector<QString>{"札幌市中央区"});
  EXPECT_EQ(window->Edit_DisplayYubinBango->text(), "");
  EXPECT_EQ(window->Edit_DisplayZyusyo->text(), "北海道");
  EXPECT_EQ(window->Edit_Todoufuken->text(), "北海道");
  EXPECT_EQ(ClipboardText(), "before") << "a drill-down copies nothing";

  ClickCell(1, 1);
  EXPECT_EQ(DataRows(), 3);
  EXPECT_EQ(window->Edit_DisplayZyusyo->text(), "北海道札幌市中央区");
  EXPECT_EQ(window->Edit_Sichoson->text(), "札幌市中央区");

  // Other buttons and keys choose nothing; a modifier with Enter still chooses.
  window->Edit_YubinBango->setText("060");
  ClickCell(3, 2, Qt::RightButton);
  KeyInGrid(Qt::Key_Space);
  KeyInGrid(Qt::Key_Down);  // the right click left the current row on the first
  EXPECT_EQ(window->Edit_DisplayYubinBango->text(), "");
  KeyInGrid(Qt::Key_Enter, Qt::ShiftModifier);
  EXPECT_EQ(window->Edit_DisplayYubinBango->text(), "060-0011");
  EXPECT_EQ(window->Edit_DisplayZyusyo->text(), "北海道札幌市中央区本町");
  EXPECT_EQ(window->Edit_YubinBango->text(), "");
  EXPECT_EQ(DataRows(), 3) << "a final row keeps the listing";
  EXPECT_EQ(ClipboardText(), "060-0011　北海道札幌市中央区本町");
  EXPECT_EQ(Focused(), "YubinGrid");

  // The header never becomes current: a click there chooses the current row again.
  SetClipboardText("before");
  ClickCell(3, 0);
  EXPECT_EQ(window->GridView()->CurrentRow(), 2);
  EXPECT_EQ(ClipboardText(), "060-0011　北海道札幌市中央区本町");

  ClickCell(4, 3);
  EXPECT_EQ(window->Edit_DisplayZyusyo->text(),
            "北海道札幌市中央区本町２丁目　医療法人　サンプル会");
}

TEST_F(Search, EnterInAFieldSearchesAsTheStartButtonWould) {
  // As the desktop delivers it: the release goes where the search put the focus.
  const auto enter = [](QLineEdit* field) {
    QTest::keyPress(field, Qt::Key_Return);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
  };
  Type(window->Edit_YubinBango, "1000005");
  enter(window->Edit_YubinBango);
  EXPECT_EQ(window->Edit_DisplayZyusyo->text(), "東京都千代田区丸の内");
  EXPECT_EQ(Focused(), "Edit_YubinBango");

  Type(window->Edit_SakuinData, "東京都千代田区");
  enter(window->Edit_SakuinData);
  EXPECT_EQ(Column(3).size(), 6u);
  EXPECT_EQ(Focused(), "YubinGrid");
  EXPECT_EQ(window->Edit_DisplayZyusyo->text(), "") << "the search chose no row";

  // An area field: the start button's search of the three fields, from any of them.
  Type(window->Edit_Todoufuken, "北海道");
  Type(window->Edit_Sichoson, "");
  enter(window->Edit_Sichoson);
  EXPECT_EQ(Column(2), std::vector<QString>{"札幌市中央区"});
  EXPECT_EQ(Focused(), "YubinGrid");
  Type(window->Edit_Sichoson, "札幌市中央区");
  Type(window->Edit_Kobetu, "本町");
  enter(window->Edit_Kobetu);
  EXPECT_EQ(window->Edit_DisplayZyusyo->text(), "北海道札幌市中央区本町");
  EXPECT_EQ(Focused(), "Edit_Todoufuken");
}

TEST_F(Search, AnInputCutToFitStillSearchesWhenLeft) {
  Type(window->Edit_YubinBango, "1000005");
  Tab();
  ASSERT_EQ(window->Edit_DisplayYubinBango->text(), "100-0005");

  // One character too many typed: the field keeps what fits, and leaving it searches that.
  Type(window->Edit_YubinBango, "060-00119");
  ASSERT_EQ(window->Edit_YubinBango->text(), "060-0011");
  Tab();
  EXPECT_EQ(window->Edit_DisplayYubinBango->text(), "060-0011");

  // A paste cut to fit, then Enter.
  QLineEdit* pref = window->Edit_Todoufuken;
  Click(pref);
  QTest::keyClick(pref, Qt::Key_A, Qt::ControlModifier);
  SetClipboardText("東京都　千代田区");
  QTest::keyClick(pref, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(pref->text(), "東京都　");
  QTest::keyClick(pref, Qt::Key_Return);
  EXPECT_EQ(Column(2), (std::vector<QString>{"千代田区", "中央区"}));
  EXPECT_EQ(window->Edit_DisplayYubinBango->text(), "");
}

// Enter held down, delivered to the window the way X servers report it.
TEST_F(Search, HeldEnterIsOnePressHoweverTheServerReportsTheRepeats) {
  struct Key {
    bool press;
    quint64 time;
    bool autoRepeat;
  };
  const struct {
    const char* server;
    std::vector<Key> keys;
  } servers[] = {
      // Each repeat a release and a press of the same instant, without the flag.
      {"unflagged pairs",
       {{true, 1000, false},
        {false, 1500, false},
        {true, 1500, false},
        {false, 1533, false},
        {true, 1533, false},
        {false, 1566, false},
        {true, 1566, false},
        {false, 1800, false}}},
      // Presses alone while the key is down.
      {"presses alone",
       {{true, 1000, false}, {true, 1500, false}, {true, 1533, false}, {false, 1800, false}}},
      {"flagged pairs",
       {{true, 1000, false},
        {false, 1500, true},
        {true, 1500, true},
        {false, 1533, true},
        {true, 1533, true},
        {false, 1800, false}}},
  };
  const auto hold = [this](const std::vector<Key>& keys) {
    for (const Key& k : keys) {
      QKeyEvent e(k.press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier,
                  "\r", k.autoRepeat);
      e.setTimestamp(k.time);
      QApplication::sendEvent(window->windowHandle(), &e);
    }
  };
  quint64 later = 0;
  const auto shifted = [&later](std::vector<Key> keys) {
    later += 10000;
    for (Key& k : keys) k.time += later;
    return keys;
  };
  for (const auto& s : servers) {
    SCOPED_TRACE(s.server);
    OpenWindow();
    window->AllCopy->trigger();
    SetClipboardText("before");

    // In the grid, on 北海道: one drill-down, no further choice.
    window->GridView()->setFocus();
    hold(shifted(s.keys));
    EXPECT_EQ(Column(2), std::vector<QString>{"札幌市中央区"});
    EXPECT_EQ(window->Edit_Todoufuken->text(), "北海道");
    EXPECT_EQ(window->Edit_Sichoson->text(), "");

    // In a field: the search, and no row chosen in the listing it leaves the focus in.
    Type(window->Edit_SakuinData, "東京都千代田区");
    hold(shifted(s.keys));
    EXPECT_EQ(Column(3).size(), 6u);
    EXPECT_EQ(Focused(), "YubinGrid");
    EXPECT_EQ(window->Edit_DisplayZyusyo->text(), "");
    EXPECT_EQ(ClipboardText(), "before");
  }
}

// A tap whose release reaches no window, as when its press closed a dialog that is gone by then or
// opened one that blocks the window the release goes to, leaves no key held: the next tap, at
// another window, counts.
TEST_F(Search, ATapCountsAfterAReleaseThatReachedNoWindow) {
  const struct {
    const char* where;
    std::function<void()> lose;
  } releases[] = {
      {"the dialog its press closed is gone",
       [this] {
         auto dialog = std::make_unique<QDialog>(window.get());
         dialog->show();
         QTest::keyPress(dialog->windowHandle(), Qt::Key_Return);
       }},
      {"a dialog its press opened blocks the window",
       [this] {
         QDialog first(window.get());
         first.setModal(true);
         first.show();
         QTest::keyPress(first.windowHandle(), Qt::Key_Return);
         QDialog second(window.get());
         second.setModal(true);
         second.show();
         QTest::keyRelease(window->windowHandle(), Qt::Key_Return);
       }},
  };
  for (const auto& r : releases) {
    SCOPED_TRACE(r.where);
    OpenWindow();
    r.lose();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->GridView()->setFocus();
    QTest::keyPress(window->windowHandle(), Qt::Key_Return);
    QTest::keyRelease(window->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(Column(2), std::vector<QString>{"札幌市中央区"}) << "北海道 chosen";
  }
}

TEST_F(Search, ADoubleClickInTheGridIsOneChoice) {
  window->AllCopy->trigger();
  SetClipboardText("before");
  YubinGridView* view = window->GridView();
  // As the desktop delivers a double-click: a click, then a press that is also a double-click.
  const auto doubleClick = [view](int col, int row) {
    const QPoint at = view->visualRect(view->model()->index(row, col)).center();
    QWidget* viewport = view->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
  };
  doubleClick(1, 1);  // 北海道; its one municipality comes to lie under the pointer
  EXPECT_EQ(Column(2), std::vector<QString>{"札幌市中央区"});
  EXPECT_EQ(window->Edit_DisplayZyusyo->text(), "北海道");
  ClickCell(1, 1);
  ASSERT_EQ(DataRows(), 3) << "the next single click chooses";

  doubleClick(0, 2);
  EXPECT_EQ(window->Edit_DisplayYubinBango->text(), "060-0011");
  EXPECT_EQ(DataRows(), 3);
  EXPECT_EQ(ClipboardText(), "060-0011　北海道札幌市中央区本町");
}

}  // namespace
}  // namespace pomaret::test
