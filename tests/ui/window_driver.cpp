/*
 * Drives a TForm_devav_az the way a user does and reads back what it shows. SetUp clears the
 * clipboard, builds the sample set in `data` and opens a window on the settings a first start
 * writes. TearDown destroys the window first and then removes the settings file, so the next test
 * starts without one. Input goes through QTest as real mouse and key events on the widgets. The
 * readers check that a field's colour agrees with its state while they read it.
 */
#include "window_driver.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

#include "lookup/yubin_grid.h"
#include "platform/qt/qt_text.h"
#include "ui/grid_view.h"

namespace pomaret::test {

void WindowTest::SetUp() {
  QGuiApplication::clipboard()->clear();
  BuildSampleSet(data.path());
  OpenWindow();
}

void WindowTest::TearDown() {
  window.reset();
  RemoveSettings();
}

void WindowTest::OpenWindow() {
  // The old window goes before the settings are rewritten, so the new window reads first-start
  // values and not whatever the old one left.
  window.reset();
  WriteSettings(FirstStartValues(data.path()));
  window = std::make_unique<TForm_devav_az>(settings);
  window->show();
  window->activateWindow();
  // Tab and Focused rely on QApplication::focusWidget, which is null until the window is active,
  // so the wait has to succeed first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

void WindowTest::Type(QLineEdit* edit, const QString& text) {
  Click(edit);
  // Ctrl+A selects the whole text and the typed characters replace it; with an empty text,
  // Backspace deletes the selection. Example: typing "1" over "100" leaves "1".
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
  for (QChar c : text) {
    // QTest types Latin-1 only; Japanese arrives as key events carrying their text.
    QTest::sendKeyEvent(QTest::Click, edit,
                        c.unicode() < 0x80 ? QTest::asciiToKey(c.toLatin1()) : Qt::Key_unknown,
                        QString(c), Qt::NoModifier);
  }
}

void WindowTest::Tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

void WindowTest::Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

void WindowTest::ClickCell(int col, int row, Qt::MouseButton button) {
  YubinGridView* view = window->GridView();
  // visualRect gives the cell in viewport coordinates, so the click goes to the viewport at the
  // cell's centre and not to the view itself.
  const QRect cell = view->visualRect(view->model()->index(row, col));
  QTest::mouseClick(view->viewport(), button, {}, cell.center());
}

void WindowTest::KeyInGrid(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(window->GridView(), key, modifiers);
}

QString WindowTest::Focused() const {
  QWidget* w = QApplication::focusWidget();
  return w ? w->objectName() : QString();
}

std::vector<QString> WindowTest::Column(int col) const {
  std::vector<QString> out;
  const QAbstractItemModel* model = window->GridView()->model();
  // Row 0 is skipped as it is not a data row; with a model of 4 rows this returns rows 1 to 3.
  for (int r = 1; r < model->rowCount(); ++r) out.push_back(model->index(r, col).data().toString());
  return out;
}

// Counted by FYubinGrid's ResultCount, not by the model's rows.
int WindowTest::DataRows() const { return window->FYubinGrid()->ResultCount(); }

bool WindowTest::InUse(const QLineEdit* edit) {
  // A field out of use is painted SilverColour and must have no Tab focus; the EXPECT fails the
  // test whenever the two disagree, and the result follows the colour alone.
  const bool silver = edit->palette().color(QPalette::Base) == TForm_devav_az::SilverColour();
  const bool tabStop = edit->focusPolicy() & Qt::TabFocus;
  EXPECT_EQ(silver, !tabStop) << edit->objectName().toStdString()
                              << ": colour and tab stop disagree";
  return !silver;
}

bool WindowTest::Copied(const QLineEdit* edit) const {
  // The window's own record of copying is the result; the blue text colour is only checked against
  // it.
  const bool copied = window->IsCopied(edit);
  const bool blue = edit->palette().color(QPalette::Text) == TForm_devav_az::CopiedColour();
  EXPECT_EQ(blue, copied) << edit->objectName().toStdString() << ": font colour and state disagree";
  return copied;
}

QString WindowTest::ClipboardText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // No clipboard data, or data without text, reads as an empty string.
  return data && data->hasText() ? data->text() : QString();
}

void WindowTest::SetClipboardText(const QString& text) {
  QGuiApplication::clipboard()->setText(text);
}

}  // namespace pomaret::test
