// Widget tests run headless, with the user's folders pointed into a scratch directory so that no
// test touches real settings or launchers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <cstdlib>
#include <filesystem>

#include "ui/ui_texts.h"

int main(int argc, char** argv) {
  const auto home =
      std::filesystem::temp_directory_path() / ("pomaret-ui-home-" + std::to_string(::getpid()));
  std::filesystem::create_directories(home);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
  // No installed program's menu entry keeps the launcher dialog from offering its own.
  setenv("XDG_DATA_DIRS", (home / "system-share").c_str(), 1);
  setenv("XDG_DESKTOP_DIR", (home / "Desktop").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QApplication::setApplicationName(pomaret::ui_text::kAppName);
  QFont::insertSubstitution(pomaret::ui_text::kJapaneseUiFont,
                            pomaret::ui_text::kJapaneseUiFontHere);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  return result;
}
