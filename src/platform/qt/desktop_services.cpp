/*
 * Finds a help file by name and opens it in the desktop's viewer, and minimises the program's
 * visible windows.
 */
#include "platform/qt/desktop_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>
#include <QWidget>

namespace pomaret {

void OpenHelp(const QString& name) {
  const QString appDir = QCoreApplication::applicationDirPath();
  const QStringList dirs = {appDir, appDir + "/../share/pomaret", appDir + "/../share/doc/pomaret"};
  for (const QString& dir : dirs) {
    // Folders are tried in order; in the first one with a match for `name.*` or bare `name`, the
    // alphabetically first file opens.
    const QStringList found = QDir(dir).entryList({name + ".*", name}, QDir::Files, QDir::Name);
    if (!found.isEmpty()) {
      QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(dir).absoluteFilePath(found.first())));
      return;
    }
  }
}

void MinimizeApplication() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && w->isWindow()) w->showMinimized();
  }
}

}  // namespace pomaret
