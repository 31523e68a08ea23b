// A main window on the sample index set, shown and active, and the user's hands on it: typing,
// Tab, clicks on buttons and grid cells. What the user sees is read back from the widgets.
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>
#include <string>
#include <vector>

#include "ui/main_window.h"
#include "ui_fixture.h"

namespace pomaret::test {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Opens a new window with the reservation NoCopy on the index set in `data`; SetUp builds the
  // sample there and opens one.
  void OpenWindow();

  // Selects the field's text by mouse and keys and types `text` over it (an empty text deletes).
  void Type(QLineEdit* edit, const QString& text);
  // Tab from wherever the focus is.
  void Tab();
  void Click(QWidget* widget);
  // A click with `button` on the grid cell (col, row).
  void ClickCell(int col, int row, Qt::MouseButton button = Qt::LeftButton);
  // Enter (or another key) pressed and released in the grid, which has the focus.
  void KeyInGrid(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

  // The focused widget's object name ("YubinGrid" for the grid), or "" when none.
  QString Focused() const;
  // Column `col` of the grid's data rows as the screen shows them.
  std::vector<QString> Column(int col) const;
  int DataRows() const;
  static bool InUse(const QLineEdit* edit);
  bool Copied(const QLineEdit* edit) const;
  static QString ClipboardText();
  static void SetClipboardText(const QString& text);

  TempDir data;
  WorkingDirectory cwd{data.path()};
  MessageBoxRecorder boxes;
  SettingsRegistryFactory settings;
  std::unique_ptr<TForm_devav_az> window;
};

}  // namespace pomaret::test
