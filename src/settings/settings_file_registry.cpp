/*
 * Presents the settings file as a registry. Only the current-user root answers: the settings key
 * is the file at path_, and the shell-folders key serves two fixed names from folders_. Opening
 * the settings key reloads the file from disk. Each WriteString saves the whole file straight
 * away.
 */
#include "settings/settings_file_registry.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace pomaret {

namespace {

// Keys are compared without their leading backslash and ignoring case, as the registry does.
std::string Normalised(std::string key) {
  // Leading backslashes are removed and the rest lower-cased, so "\\Software\\X" and "software\\x"
  // match.
  key.erase(0, key.find_first_not_of('\\'));
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return key;
}

bool IsSettingsKey(const std::string& key) { return Normalised(key) == Normalised(kSettingsKey); }
bool IsShellFoldersKey(const std::string& key) {
  return Normalised(key) == Normalised(kShellFoldersKey);
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

bool SettingsFileRegistry::OpenSettings(bool readOnly) {
  CloseKey();
  // The file is reloaded on every open, so changes written since by another instance are seen. A
  // missing or non-regular file fails.
  if (!IsFile(path_) || !file_.Load(path_)) return false;
  open_ = Open::Settings;
  readOnly_ = readOnly;
  return true;
}

bool SettingsFileRegistry::OpenKey(const std::string& key, bool canCreate) {
  if (Root != RootKey::CurrentUser) return false;
  if (IsShellFoldersKey(key)) return OpenKeyReadOnly(key);
  if (!IsSettingsKey(key)) return false;
  // Creation makes the parent folders and opens the file in append mode, which creates it empty
  // without truncating any content written meanwhile.
  if (canCreate && !IsFile(path_)) {
    if (path_.empty()) return false;
    std::error_code ec;
    // A failure here is left to the following open to report.
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    if (!std::ofstream(path_, std::ios::binary | std::ios::app)) return false;
  }
  return OpenSettings(false);
}

bool SettingsFileRegistry::OpenKeyReadOnly(const std::string& key) {
  if (Root != RootKey::CurrentUser) return false;
  if (IsSettingsKey(key)) return OpenSettings(true);
  if (!IsShellFoldersKey(key)) return false;
  CloseKey();
  open_ = Open::ShellFolders;
  readOnly_ = true;
  return true;
}

bool SettingsFileRegistry::KeyExists(const std::string& key) {
  if (Root != RootKey::CurrentUser) return false;
  if (IsShellFoldersKey(key)) return true;
  return IsSettingsKey(key) && IsFile(path_);
}

bool SettingsFileRegistry::DeleteKey(const std::string& key) {
  if (Root != RootKey::CurrentUser || !IsSettingsKey(key)) return false;
  if (open_ == Open::Settings) CloseKey();
  // The key's parent, the folder Orvelle, stays.
  std::error_code ec;
  // Removing a file that is absent gives false.
  return std::filesystem::remove(path_, ec) && !ec;
}

bool SettingsFileRegistry::ValueExists(const std::string& name) {
  // Only these two names exist under the shell-folders key, even when their folder text is empty.
  if (open_ == Open::ShellFolders) return name == "Desktop" || name == "Start Menu";
  return open_ == Open::Settings && file_.Contains(name);
}

bool SettingsFileRegistry::ReadString(const std::string& name, std::string& value) {
  value.clear();
  if (open_ == Open::ShellFolders) {
    if (name == "Desktop") {
      value = folders_.desktop;
    } else if (name == "Start Menu") {
      value = folders_.startMenu;
    } else {
      return false;
    }
    return true;
  }
  if (open_ != Open::Settings) return false;
  const std::optional<std::string> v = file_.Find(name);
  if (!v) return false;
  value = *v;
  return true;
}

bool SettingsFileRegistry::WriteString(const std::string& name, const std::string& value) {
  // Refused unless the settings key is open for writing. Each call rewrites the whole file, and
  // the result is that of the save.
  if (open_ != Open::Settings || readOnly_) return false;
  file_.Set(name, value);
  return file_.Save(path_);
}

std::string ReadSettingsFileValue(const std::string& path, const std::string& name) {
  // No folders are given, because only the settings key is read.
  SettingsFileRegistry reg(path, {});
  std::string value;
  if (reg.OpenKeyReadOnly(kSettingsKey)) reg.ReadString(name, value);
  return value;
}

}  // namespace pomaret
