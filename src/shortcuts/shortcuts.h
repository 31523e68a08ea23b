// The program's launchers on the desktop and in the applications menu: made on the first start,
// removed together with the settings.
#pragma once

#include <string>

#include "platform/file_system.h"
#include "platform/message_sink.h"
#include "platform/registry.h"

namespace pomaret {

// Names of the folder values under kShellFoldersKey.
inline constexpr const char* kDesktopFolderValue = "Desktop";
inline constexpr const char* kStartMenuFolderValue = "Start Menu";

// The launcher's path in the folder a shell-folders value names; empty when the value is empty
// or not an absolute path, so that no launcher lands in the file-system root or wherever the
// process happens to run.
std::string LauncherPathIn(const std::string& folder);

// True when an installation already put the program in the applications menu: a `pomaret.desktop`
// in the `applications` folder of one of `dataDirs` (colon-separated, as XDG_DATA_DIRS), or of
// /usr/local/share and /usr/share when it is empty. A launcher of the user's own would be a
// second entry.
bool SystemMenuEntryIn(const std::string& dataDirs);
// The same for this process's XDG_DATA_DIRS.
bool SystemMenuEntryInstalled();

// The work of the dialog's create button: writes a launcher of `programPath`, started in that
// program's folder, to the desktop (first) and to the applications menu, each only when asked.
// A launcher that cannot be written is skipped silently; an unreadable shell-folders key is
// reported and makes none.
void CreateShortcuts(RegistryFactory& registry, MessageSink& messages,
                     const std::string& programPath, bool deskTop, bool startMenu);

// Deletes the settings key and then both launchers, reporting each step as the user must see
// it. The launchers stay when the key could not be deleted. The caller ends the program
// afterwards without saving settings, whatever happened here.
void DeleteSettingsAndShortcuts(RegistryFactory& registry, MessageSink& messages,
                                FileSystem& files);

}  // namespace pomaret
