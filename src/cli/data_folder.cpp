/*
 * Finds the index set for commands given no --dir: the current directory if it holds an index
 * file, else the settings file's CurrentDir, else ~/Pomaret. When the chosen folder holds no index
 * file and carried archives exist, it creates the folder and builds the set there, either in
 * process or through the companion program.
 */
#include "cli/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "index/file_names.h"
#include "settings/settings_file_registry.h"
#include "settings/settings_values.h"
#include "update/carried_data.h"
#include "update/published_input.h"

namespace pomaret {

// With an error_code, a path that cannot be checked counts as absent instead of throwing. The
// first index file found is enough.
bool HoldsIndexFile(const std::string& dir) {
  std::error_code ec;
  for (const char* name : files::kIndexSet) {
    if (std::filesystem::exists(std::filesystem::path(dir) / name, ec)) return true;
  }
  return false;
}

std::string NotAFolder(const std::string& dir) {
  std::error_code ec;
  const auto status = std::filesystem::status(dir, ec);
  // A path that is missing, a directory, or not even statable yields an empty string, so only an
  // existing non-directory is reported.
  if (ec || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) return {};
  return dir + " is not a folder";
}

std::string DefaultDataFolder() {
  if (HoldsIndexFile(".")) return ".";
  if (const std::string path = SettingsFilePath(); !path.empty()) {
    if (std::string dir = ReadSettingsFileValue(path, setting::kCurrentDir); !dir.empty())
      return dir;
  }
  // An empty HOME is treated like an unset one.
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) + "/Pomaret" : std::string();
}

int PrepareDataFolder(std::string& dir, std::ostream& err, const CliHost& host, bool& answered) {
  answered = false;
  if (!dir.empty()) return 0;  // a folder the user named is opened as it is
  dir = DefaultDataFolder();
  if (dir.empty()) {
    err << "pomaret-cli: no index set here and HOME is not set; give --dir DIR\n";
    return 1;
  }
  if (HoldsIndexFile(dir)) return 0;
  const std::string carried = CarriedDataDir();
  // No carried archives: the folder stays as it is and the later open reports what is missing.
  if (carried.empty()) return 0;  // opening the set reports what is missing
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    err << "pomaret-cli: cannot create " << dir << ": " << ec.message() << '\n';
    return 1;
  }
  // The companion runs the whole command line, so the caller must stop on `answered` whatever the
  // status.
  if (host.runWithSharedLibraries) {
    // The carried archives need libarchive: the companion builds and answers the same command.
    answered = true;
    return host.runWithSharedLibraries();
  }
  err << "pomaret-cli: building the index set in " << dir
      << " from the archives the program carries\n";
  // A stream with no buffer discards the build's standard output, so only its messages on err are
  // shown.
  std::ostream none(nullptr);
  // The default host has no runWithSharedLibraries, so this nested build cannot hand off to the
  // companion a second time.
  const int status = RunBuildCommand({"--dir", dir}, none, err);
  if (status != 0) err << "pomaret-cli: the index set in " << dir << " could not be built\n";
  return status;
}

}  // namespace pomaret
