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
