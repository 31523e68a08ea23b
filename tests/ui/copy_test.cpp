// Copying from the window: the reserved copy after a final result, the popup menu's copies and
// its enabled items, minimising after a copy, and the paste search.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "index/file_names.h"
#include "platform/codepage.h"
#include "ui/grid_view.h"
#include "window_driver.h"

namespace pomaret::test {
namespace {

using Copy = WindowTest;

const QString kTownCode = "100-0005";
const QString kTown = "東京都千代田区丸の内";
// An office's address already holds its name after a full-width space.
const QString kOfficeCode = "100-8790";
const QString kOffice = "東京都千代田区丸の内１丁目２－３　見本商事　株式会社";

TEST_F(Copy, TheReservationCopiesAFinalResultInItsFormAndTurnsThatFieldBlue) {
  struct Case {
    QAction* TForm_devav_az::*item;
    QString town, office;  // the clipboard after each final result
    bool codeBlue, addressBlue;
  } cases[] = {
      {&TForm_devav_az::JyusyCopy, kTown, kOffice, false, true},
      {&TForm_devav_az::YubinBangoCopy, kTownCode, kOfficeCode, true, false},
      {&TForm_devav_az::AllCopy, kTownCode + "　" + kTown, kOfficeCode + "　" + kOffice, true,
       true},
      {&TForm_devav_az::KigouCopy, "〒" + kTownCode, "〒" + kOfficeCode, true, false},
      {&TForm_devav_az::KigouJyusyoCopy, "〒" + kTownCode + "　" + kTown,
       "〒" + kOfficeCode + "　" + kOffice, true, true},
      {&TForm_devav_az::NoCopy, "before", "before", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((window.get()->*c.item)->text().toStdString());
    (window.get()->*c.item)->trigger();
    for (const auto& [code, expected] :
         {std::pair{"1000005", c.town}, std::pair{"1008790", c.office}}) {
      SetClipboardText("before");
      Type(window->Edit_YubinBango, code);
      Tab();
      EXPECT_EQ(ClipboardText(), expected);
      EXPECT_EQ(Copied(window->Edit_DisplayYubinBango), c.codeBlue);
      EXPECT_EQ(Copied(window->Edit_DisplayZyusyo), c.addressBlue);
    }
  }
  // A listing clears the display and its blue marks.
  window->AllCopy->trigger();
  Type(window->Edit_YubinBango, "1000005");
  Tab();
  ASSERT_TRUE(Copied(window->Edit_DisplayZyusyo));
  Type(window->Edit_YubinBango, "100");
  Tab();
  EXPECT_FALSE(Copied(window->Edit_DisplayYubinBango));
  EXPECT_FALSE(Copied(window->Edit_DisplayZyusyo));
  EXPECT_EQ(window->Edit_DisplayZyusyo->text(), "");

  // Settings may leave several items checked: the first in menu order wins.
  window->KigouCopy->setChecked(true);
  window->YubinBangoCopy->setChecked(true);
  ClickCell(0, 1);
  EXPECT_EQ(ClipboardText(), "100-0000");
}

TEST_F(Copy, ThePopupOffersWhatTheDisplayHoldsAndCopiesWithoutColour) {
  const auto openPopup = [this] {
    // The context menu a right click on the grid asks for; the grid leaves it to the window.
    QWidget* viewport = window->GridView()->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 30),
                            viewport->mapToGlobal(QPoint(10, 30)));
    QApplication::sendEvent(viewport, &event);
    EXPECT_TRUE(window->PopupMenu1->isVisible());
    window->PopupMenu1->close();
    QStringList enabled;
    for (QAction* a : window->PopupMenu1->actions()) {
      if (!a->isSeparator() && a->isEnabled()) enabled << a->text();
    }
    return enabled;
  };
  EXPECT_EQ(openPopup(), QStringList{}) << "nothing shown, nothing on the clipboard";

  window->GridView()->setFocus();
  KeyInGrid(Qt::Key_Return);  // 北海道: an address without a code
  SetClipboardText("x");
  EXPECT_EQ(openPopup(), (QStringList{"住所コピー(&J)", "郵便番号＋住所コピー(&A)",
                                      "〒＋郵便番号＋住所コピー(&T)", "貼り付け索引"}));
  window->PupAllCopy->trigger();
  EXPECT_EQ(ClipboardText(), "　北海道") << "the separator stays with an empty code";
  window->PupKigouJyusyCopy->trigger();
  EXPECT_EQ(ClipboardText(), "〒　北海道");

  Type(window->Edit_YubinBango, "1008790");
  Tab();
  QGuiApplication::clipboard()->clear();
  EXPECT_EQ(openPopup(),
            (QStringList{"住所コピー(&J)", "郵便番号コピー(&B)", "郵便番号＋住所コピー(&A)",
                         "〒＋郵便番号コピー(&K)", "〒＋郵便番号＋住所コピー(&T)"}));
  const std::pair<QAction * TForm_devav_az::*, QString> commands[] = {
      {&TForm_devav_az::PupJyusyCopy, kOffice},
      {&TForm_devav_az::PupYubinBangoCopy, kOfficeCode},
      {&TForm_devav_az::PupAllCopy, kOfficeCode + "　" + kOffice},
      {&TForm_devav_az::PupKigouCopy, "〒" + kOfficeCode},
      {&TForm_devav_az::PupKigouJyusyCopy, "〒" + kOfficeCode + "　" + kOffice},
  };
  for (const auto& [item, expected] : commands) {
    (window.get()->*item)->trigger();
    EXPECT_EQ(ClipboardText(), expected);
    EXPECT_FALSE(Copied(window->Edit_DisplayYubinBango));
    EXPECT_FALSE(Copied(window->Edit_DisplayZyusyo));
  }
  // What another program left on the clipboard is replaced, not added to.
  auto* mixed = new QMimeData;
  mixed->setText("old");
  mixed->setHtml("<b>old</b>");
  QGuiApplication::clipboard()->setMimeData(mixed);
  window->PupYubinBangoCopy->trigger();
  EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasHtml());
}

// A right click as the user gives it: the window's popup everywhere but in an input field, which
// keeps its own menu to cut, copy and paste the text being typed.
TEST_F(Copy, ARightClickOpensTheWindowsPopupOnTheDisplayAndTheGrid) {
  Type(window->Edit_YubinBango, "1000005");
  Tab();
  ASSERT_EQ(window->Edit_DisplayZyusyo->text(), kTown);
  const std::pair<QWidget*, bool> targets[] = {
      {window->Edit_DisplayYubinBango, true}, {window->Edit_DisplayZyusyo, true},
      {window->Edit_ErrMessege, true},        {window->GridView()->viewport(), true},
      {window->Panel_Hiyozi, true},           {window->Edit_SakuinData, false},
  };
  for (const auto& [target, popup] : targets) {
    SCOPED_TRACE(target->objectName().toStdString());
    // What the window system makes of the right button's press there.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            target->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(target, &event);
    QWidget* shown = QApplication::activePopupWidget();
    ASSERT_NE(shown, nullptr) << "some menu opens";
    EXPECT_EQ(shown == window->PopupMenu1, popup);
    shown->close();
  }
}

TEST_F(Copy, SaisyokaMinimisesAfterEveryCopyAndAfterNoSearch) {
  window->Saisyoka->trigger();
  window->AllCopy->trigger();
  Type(window->Edit_YubinBango, "100");  // a listing copies nothing
  Tab();
  EXPECT_FALSE(window->isMinimized());
  ClickCell(0, 3);
  EXPECT_TRUE(window->isMinimized());
  EXPECT_EQ(ClipboardText(), kTownCode + "　" + kTown);

  window->showNormal();
  window->PupKigouCopy->trigger();
  EXPECT_TRUE(window->isMinimized());
  EXPECT_EQ(ClipboardText(), "〒" + kTownCode);
}

TEST_F(Copy, PasteSearchSearchesTheClipboardTextAndEmptiesIt) {
  // Trimmed of the line end and the space after the code, the full-width space removed.
  SetClipboardText("　100-0005 \r\n");
  window->PupPasteClick();
  EXPECT_EQ(window->Edit_DisplayYubinBango->text(), kTownCode);
  EXPECT_EQ(window->Edit_DisplayZyusyo->text(), kTown);
  EXPECT_EQ(window->Edit_ErrMessege->text(), "");
  EXPECT_EQ(ClipboardText(), "") << "emptied, nothing reserved";
  EXPECT_EQ(Focused(), "Edit_SakuinData");

  // A final result with a reservation puts the reserved text there instead.
  window->Saisyoka->trigger();
  window->KigouCopy->trigger();
  SetClipboardText("東京都 千代田区 丸の内");
  window->PupPasteClick();
  EXPECT_EQ(ClipboardText(), "〒" + kTownCode);
  EXPECT_TRUE(window->isMinimized());
  window->showNormal();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

  // Nothing found: the normalised text goes back into the address field, ready to correct.
  SetClipboardText("無い県無い市 存在しない\n");
  window->PupPasteClick();
  EXPECT_EQ(window->Edit_SakuinData->text(), "無い県無い市存在しない");
  EXPECT_EQ(window->Edit_ErrMessege->text(), "該当なし");
  EXPECT_EQ(Focused(), "Edit_SakuinData");
  EXPECT_FALSE(window->isMinimized()) << "no copy, no minimise";

  // No text at all: the grid stays as it was (a place that does not exist lists its municipality).
  SetClipboardText("東京都千代田区存在しない");
  window->PupPasteClick();
  ASSERT_EQ(DataRows(), 6);
  QGuiApplication::clipboard()->clear();
  window->PupPasteClick();
  EXPECT_EQ(window->Edit_ErrMessege->text(), "データ形式");
  EXPECT_EQ(DataRows(), 6);
}

// Town and block make 67 bytes, past the 60 the index keeps: the display and the copy hold them
// whole; a set built without its whole text has only the 60, which end in the lead byte of the 27th
// 丁, and the join makes no new character of it.
TEST_F(Copy, AnOfficeAddressIsHandedOnWholeAndACutOneJoinsAtACharacter) {
  const QString block = "1" + QString("丁").repeated(30);
  BuildSampleSet(
      data.path(),
      Utf8ToCp932("13101,\"ﾐﾎﾝ\",\"見本　長住所\",\"東京都\",\"千代田区\",\"丸の内\",\"" +
                  block.toStdString() + "\",\"1008799\",\"100  \",\"見本\",0,0,0\r\n"));
  const std::string wholeText = ReadFile(data.File(files::kZenbun));
  for (const bool whole : {true, false}) {
    if (!whole) std::filesystem::remove(data.File(files::kZenbun));
    OpenWindow();
    Type(window->Edit_YubinBango, "1008799");
    Tab();
    const QString address = "東京都千代田区丸の内" +
                            (whole ? block : "1" + QString("丁").repeated(26)) + "　見本　長住所";
    EXPECT_EQ(window->Edit_DisplayZyusyo->text(), address) << whole;
    window->PupJyusyCopy->trigger();
    EXPECT_EQ(ClipboardText(), address) << whole;
    window->close();
  }
  WriteFile(data.File(files::kZenbun), wholeText);
}

TEST_F(Copy, NotesStayInTheGridAndOutOfWhatIsHandedOnUntilTheSettingIsOff) {
  ASSERT_TRUE(window->ChukiNozoku->isChecked()) << "on from the first start";
  window->KigouJyusyoCopy->trigger();
  const auto show = [this](const QString& code) {
    Type(window->Edit_YubinBango, code);
    Tab();
    return window->Edit_DisplayZyusyo->text();
  };
  EXPECT_EQ(show("1000000"), "東京都千代田区");
  EXPECT_EQ(ClipboardText(), "〒100-0000　東京都千代田区");
  window->PupJyusyCopy->trigger();
  EXPECT_EQ(ClipboardText(), "東京都千代田区");
  Type(window->Edit_YubinBango, "100");
  Tab();
  EXPECT_EQ(Column(3).front(), "以下に掲載がない場合") << "the grid lists the data's names";
  ClickCell(0, 1);
  EXPECT_EQ(ClipboardText(), "〒100-0000　東京都千代田区");

  window->ChukiNozoku->trigger();
  EXPECT_EQ(show("1000000"), "東京都千代田区以下に掲載がない場合");
  EXPECT_EQ(ClipboardText(), "〒100-0000　東京都千代田区以下に掲載がない場合");

  // Only a setting turned off is stored; it stays off at the next start.
  EXPECT_EQ(SettingsValues().count("ChukiNozoku"), 0u);
  window->close();
  EXPECT_EQ(SettingsValues().at("ChukiNozoku"), "0");
  window = std::make_unique<TForm_devav_az>(settings);
  EXPECT_FALSE(window->ChukiNozoku->isChecked());
  window->ChukiNozoku->trigger();
  window->close();
  EXPECT_EQ(SettingsValues().at("ChukiNozoku"), "1");
}

}  // namespace
}  // namespace pomaret::test
