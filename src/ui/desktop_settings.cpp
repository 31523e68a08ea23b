/*
 * Points the settings file registry at Qt's standard locations: the given folder, or the generic
 * config folder, for the file, with the desktop and applications folders passed alongside.
 */
#include "ui/desktop_settings.h"

#include <QStandardPaths>

namespace pomaret {

namespace {

std::string Location(QStandardPaths::StandardLocation where) {
  // Qt gives an empty string when a location cannot be found; that empty path is handed on
  // unchanged.
  return QStandardPaths::writableLocation(where).toStdString();
}

}  // namespace

SettingsRegistryFactory::SettingsRegistryFactory(const QString& configDir)
    : SettingsFileRegistryFactory(
          SettingsFilePath(configDir.isEmpty() ? Location(QStandardPaths::GenericConfigLocation)
                                               : configDir.toStdString()),
          {Location(QStandardPaths::DesktopLocation),
           Location(QStandardPaths::ApplicationsLocation)}) {}

}  // namespace pomaret
