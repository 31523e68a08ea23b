/*
 * Makes and removes the program's launcher files. Both actions open the shell-folders key
 * read-only under the current user and read its desktop and start-menu values. LauncherPathIn
 * turns each value into a launcher path. CreateShortcuts saves one ShellLink to each chosen path,
 * while DeleteSettingsAndShortcuts deletes the settings key first and removes the files only after
 * that. SystemMenuEntryIn looks for an installed menu entry in the XDG data folders.
 */
#include "shortcuts/shortcuts.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/shell_link.h"
#include "shortcuts/shortcut_texts.h"

namespace pomaret {

namespace {

// The trailing slash is kept: "/opt/p/pomaret" gives "/opt/p/". A path without any '/' gives empty
// text.
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string LauncherPathOfValue(TRegistry& reg, const char* valueName) {
  std::string folder;
  reg.ReadString(valueName, folder);
  return LauncherPathIn(folder);
}

}  // namespace

std::string LauncherPathIn(const std::string& folder) {
  if (folder.empty() || folder.front() != '/') return {};
  return folder + "/Pomaret" + kLinkExtension;
}

bool SystemMenuEntryIn(const std::string& dataDirs) {
  const std::string dirs = dataDirs.empty() ? "/usr/local/share:/usr/share" : dataDirs;
  std::size_t start = 0;
  // The test is <= so that an empty field after the last ':' is still visited. For "/a:" the loop
  // sees "/a", then "", and ends when start reaches 4.
  while (start <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string dir = dirs.substr(start, end - start);
    // With ec, an unreadable folder does not throw from is_regular_file; it counts as not found
    // and the search goes on.
    std::error_code ec;
    // Relative entries are ignored, as the desktop ignores them.
    if (!dir.empty() && dir.front() == '/' &&
        std::filesystem::is_regular_file(dir + "/applications/pomaret.desktop", ec))
      return true;
    start = end + 1;
  }
  return false;
}

bool SystemMenuEntryInstalled() {
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  return SystemMenuEntryIn(dirs ? dirs : "");
}

void CreateShortcuts(RegistryFactory& registry, MessageSink& messages,
                     const std::string& programPath, bool deskTop, bool startMenu) {
  const std::unique_ptr<TRegistry> reg = registry.NewRegistry();
  reg->Root = RootKey::CurrentUser;

  ShellLink link;
  link.SetPath(programPath);
  link.SetWorkingDirectory(FolderOf(programPath));

  if (!reg->OpenKeyReadOnly(kShellFoldersKey)) {
    messages.ShowMessage(shortcut_text::kShellFoldersUnreadable);
    return;
  }
  // A failed save is skipped without a word: the user can still start the program directly.
  if (deskTop) {
    const std::string path = LauncherPathOfValue(*reg, kDesktopFolderValue);
    if (!path.empty()) link.Save(path);
  }
  if (startMenu) {
    const std::string path = LauncherPathOfValue(*reg, kStartMenuFolderValue);
    if (!path.empty()) {
      // A fresh home has no applications folder yet, and the menu reads it once it exists; the
      // desktop folder is the user's to make.
      std::error_code ec;
      std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
      link.Save(path);
    }
  }
  reg->CloseKey();
}

void DeleteSettingsAndShortcuts(RegistryFactory& registry, MessageSink& messages,
                                FileSystem& files) {
  const std::unique_ptr<TRegistry> reg = registry.NewRegistry();
  reg->Root = RootKey::CurrentUser;

  // The settings key is opened before it is deleted, so an unreadable key is reported apart from a
  // key that could not be removed.
  if (!reg->OpenKey(kSettingsKey, false)) {
    messages.ShowMessage(shortcut_text::kSettingsUnreadable);
    return;
  }
  // When the deletion fails, the key is closed before the message is shown and both launchers are
  // left in place.
  if (!reg->DeleteKey(kSettingsKey)) {
    reg->CloseKey();
    messages.ShowMessage(shortcut_text::kSettingsNotDeleted);
    return;
  }
  // The deletion is reported at once, so the user still learns of it if the shell-folders key
  // below cannot be opened.
  messages.ShowMessage(shortcut_text::kSettingsDeleted);
  reg->CloseKey();
  // The same TRegistry object is reused for a second key, which is why CloseKey comes just before.
  if (!reg->OpenKeyReadOnly(kShellFoldersKey)) {
    messages.ShowMessage(shortcut_text::kRemovalShellFoldersUnreadable);
    return;
  }
  // A launcher the user never made or already removed is no error.
  for (const char* value : {kDesktopFolderValue, kStartMenuFolderValue}) {
    const std::string path = LauncherPathOfValue(*reg, value);
    if (!path.empty()) files.Remove(path);
  }
  reg->CloseKey();
}

}  // namespace pomaret
