/*
 * Finds the folder of archives the program carries by trying three places relative to the running
 * executable, in order, and taking the first that holds the town-area archive.
 */
#include "update/carried_data.h"

#include <filesystem>

#include "index/published_files.h"

namespace pomaret {

std::string CarriedDataDirFor(const std::string& programDir) {
  namespace fs = std::filesystem;
  for (const fs::path& dir :
       {fs::path(programDir) / "data", fs::path(programDir) / ".." / "share" / "pomaret" / "data",
        fs::path(programDir) / ".." / ".." / "share" / "pomaret" / "data"}) {
    // An error, such as an unreadable folder, only makes that place not match; the search goes on
    // to the next.
    std::error_code ec;
    // The result is normalised: /opt/p/bin/../share/pomaret/data becomes
    // /opt/p/share/pomaret/data.
    if (fs::is_regular_file(dir / kKenAllFile.archive, ec)) return dir.lexically_normal().string();
  }
  return {};
}

std::string CarriedDataDir() {
  std::error_code ec;
  // When the link cannot be read, no carried folder is reported at all.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : CarriedDataDirFor(exe.parent_path().string());
}

}  // namespace pomaret
