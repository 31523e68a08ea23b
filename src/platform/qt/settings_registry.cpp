/*
 * Maps two registry keys onto the desktop: the settings key onto an INI file read and written
 * through QSettings, the Shell Folders key onto the desktop's standard folders. Only
 * RootKey::CurrentUser is served. One key is open at a time, tracked by `open_`; opening the
 * settings key closes the previous one first. `store_` exists only while the settings key is open,
 * and the value calls act on whichever key is open.
 */
#include "platform/qt/settings_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace pomaret {

namespace {

// Keys are compared without their leading backslash and ignoring case, as the registry does.
QString Normalised(const std::string& key) {
  // Both "\\Software\\Orvelle\\Tolvane" and "software\\orvelle\\tolvane" become
  // "software\\orvelle\\tolvane"; inner backslashes are kept.
  QString k = QString::fromStdString(key);
  while (k.startsWith('\\')) k.remove(0, 1);
  return k.toLower();
}

bool IsSettingsKey(const std::string& key) { return Normalised(key) == Normalised(kSettingsKey); }
bool IsShellFoldersKey(const std::string& key) {
  return Normalised(key) == Normalised(kShellFoldersKey);
}

}  // namespace

struct SettingsRegistry::Store {
  explicit Store(const QString& file) : settings(file, QSettings::IniFormat) {}
  QSettings settings;
};

SettingsRegistry::SettingsRegistry(QString configDir) : configDir_(std::move(configDir)) {}
SettingsRegistry::~SettingsRegistry() = default;

// The file is Orvelle/Tolvane.ini under the base folder, which is the desktop's writable config
// location when `configDir` is empty.
QString SettingsRegistry::SettingsFile(const QString& configDir) {
  const QString base = configDir.isEmpty()
                           ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                           : configDir;
  return base + "/Orvelle/Tolvane.ini";
}

bool SettingsRegistry::OpenSettings(bool readOnly) {
  CloseKey();
  const QString file = SettingsFile(configDir_);
  // An absent file means an absent key, so opening fails rather than starting an empty store.
  if (!QFileInfo(file).isFile()) return false;
  store_ = std::make_unique<Store>(file);
  // A file QSettings cannot read or parse leaves the key closed.
  if (store_->settings.status() != QSettings::NoError) {
    store_.reset();
    return false;
  }
  open_ = Open::Settings;
  readOnly_ = readOnly;
  return true;
}

bool SettingsRegistry::OpenKey(const std::string& key, bool canCreate) {
  if (Root != RootKey::CurrentUser) return false;
  // Shell Folders is opened read-only even when asked for through OpenKey.
  if (IsShellFoldersKey(key)) return OpenKeyReadOnly(key);
  if (!IsSettingsKey(key)) return false;
  // Creating the key means creating an empty file, with its folders; an existing file is left as
  // it is.
  if (canCreate && !QFileInfo(SettingsFile(configDir_)).isFile()) {
    const QString file = SettingsFile(configDir_);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return false;
  }
  return OpenSettings(false);
}

bool SettingsRegistry::OpenKeyReadOnly(const std::string& key) {
  if (Root != RootKey::CurrentUser) return false;
  if (IsSettingsKey(key)) return OpenSettings(true);
  if (!IsShellFoldersKey(key)) return false;
  CloseKey();
  open_ = Open::ShellFolders;
  readOnly_ = true;
  return true;
}

void SettingsRegistry::CloseKey() {
  // Flushes the INI file before the store is dropped.
  if (store_) store_->settings.sync();
  store_.reset();
  open_ = Open::None;
}

bool SettingsRegistry::KeyExists(const std::string& key) {
  if (Root != RootKey::CurrentUser) return false;
  if (IsShellFoldersKey(key)) return true;
  return IsSettingsKey(key) && QFileInfo(SettingsFile(configDir_)).isFile();
}

bool SettingsRegistry::DeleteKey(const std::string& key) {
  if (Root != RootKey::CurrentUser || !IsSettingsKey(key)) return false;
  if (open_ == Open::Settings) {
    // The open settings key is closed first, so no later value call reaches the removed file.
    store_.reset();
    open_ = Open::None;
  }
  // The key's parent, the folder Orvelle, stays.
  return QFile::remove(SettingsFile(configDir_));
}

bool SettingsRegistry::ValueExists(const std::string& name) {
  // Shell Folders offers just these two names.
  if (open_ == Open::ShellFolders) return name == "Desktop" || name == "Start Menu";
  return open_ == Open::Settings && store_->settings.contains(QString::fromStdString(name));
}

bool SettingsRegistry::ReadString(const std::string& name, std::string& value) {
  value.clear();
  if (open_ == Open::ShellFolders) {
    if (name == "Desktop") {
      value = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
    } else if (name == "Start Menu") {
      value = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation).toStdString();
    } else {
      return false;
    }
    return true;
  }
  if (open_ != Open::Settings) return false;
  const QVariant v = store_->settings.value(QString::fromStdString(name));
  // Only a plain text counts; a list or any other kind of value reads as absent.
  if (!v.isValid() || v.typeId() != QMetaType::QString) return false;
  value = v.toString().toStdString();
  return true;
}

bool SettingsRegistry::WriteString(const std::string& name, const std::string& value) {
  // Writes need the settings key opened through OpenKey; a read-only open or the Shell Folders key
  // refuses them.
  if (open_ != Open::Settings || readOnly_) return false;
  store_->settings.setValue(QString::fromStdString(name), QString::fromStdString(value));
  // Each write is synced at once, so the status tells whether this value reached the file.
  store_->settings.sync();
  return store_->settings.status() == QSettings::NoError;
}

}  // namespace pomaret
