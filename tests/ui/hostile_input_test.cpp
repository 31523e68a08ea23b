// Texts no user means to give, dropped, pasted or stored in the settings: the window answers and
// keeps working.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTest>
#include <cstdio>

#include "window_driver.h"

namespace pomaret::test {
namespace {

class HostileInputTest : public WindowTest {
 protected:
  void Drop(const QString& text) {
    QMimeData mime;
    mime.setText(text);
    const QPoint at(300, 400);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
  }
};

TEST_F(HostileInputTest, HugeAndStrangeTextsAreSearchedAndTheWindowGoesOn) {
  const QString tenMegabytes(10 << 20, QChar(u'丸'));
  const struct {
    const char* what;
    QString text;
  } cases[] = {
      {"10 MB of kanji", tenMegabytes},
      {"10 MB of spaces", QString(10 << 20, QChar(u' '))},
      {"10 MB of full-width spaces", QString(10 << 20, QChar(u'　'))},
      {"NUL bytes", QString::fromUtf8("100\0-0005", 9)},
      {"characters code page 932 lacks", QStringLiteral("😀東京都𠮷")},
      {"10,000 hyphens", QString(10000, QChar(u'-'))},
  };
  for (const auto& c : cases) {
    QElapsedTimer timer;
    timer.start();
    Drop(c.text);
    SetClipboardText(c.text);
    window->PupPasteClick();
    // Reported, not asserted: the time each took, for the record.
    std::fprintf(stderr, "[ timing ] %s: drop and paste %lld ms\n", c.what,
                 static_cast<long long>(timer.elapsed()));
  }
  // Still the same window, answering an ordinary search.
  Type(window->Edit_YubinBango, "1000005");
  Tab();
  EXPECT_EQ(window->Edit_DisplayYubinBango->text(), "100-0005");
}

TEST_F(HostileInputTest, SettingsOfTheWrongKindReadAsAbsent) {
  window.reset();
  WriteSettings({{"CurrentDir", QString::fromStdString(data.path())}, {"NoCopy", "1"}});
  // A list where a text belongs, and a size no screen has.
  {
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    s.setValue("Todoufuken", QStringList{"東京都", "北海道"});
    s.setValue("FormWidth", "2147483647");
    s.setValue("FormHeight", "600");
  }
  window = std::make_unique<TForm_devav_az>(settings);
  EXPECT_EQ(window->Edit_Todoufuken->text(), "");
  EXPECT_LT(window->width(), 2000) << "the design size stays";
  EXPECT_EQ(DataRows(), 47);

  // Bytes that are no INI at all: whatever the store makes of them, the window opens with its grid.
  window.reset();
  WriteFile(SettingsFilePath().toStdString(), std::string("\0\xFF[[=\n\x81", 7));
  window = std::make_unique<TForm_devav_az>(settings);
  EXPECT_TRUE(window->YubinGridReady());
}

TEST_F(HostileInputTest, OverLongPastesIntoTheEightByteFieldsAreCutToFit) {
  const struct {
    QLineEdit* TForm_devav_az::*field;
    QString before;
    int cursor;
    QString pasted;
    QString after;
  } cases[] = {
      {&TForm_devav_az::Edit_YubinBango, "", 0, "1000005123", "10000051"},
      {&TForm_devav_az::Edit_YubinBango, "100", 3, "-0005-99", "100-0005"},
      {&TForm_devav_az::Edit_Todoufuken, "", 0, "北海道札幌市", "北海道札"},
      {&TForm_devav_az::Edit_Todoufuken, "東京", 1, "都道府県", "東都道京"},
      {&TForm_devav_az::Edit_Todoufuken, "東京都", 3, "x府", "東京都x"},  // no half character
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pasted.toStdString());
    QLineEdit* field = window.get()->*c.field;
    field->setText(c.before);
    field->setFocus();
    field->setCursorPosition(c.cursor);
    SetClipboardText(c.pasted);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), c.after);
  }
}

}  // namespace
}  // namespace pomaret::test
