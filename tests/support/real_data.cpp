/*
 * Finds the published postal archives and extracts them with the system unzip tool for integration
 * tests. RealDataDir tries $POMARET_DATA first, then the build-time shared directory, and takes
 * the first one that holds ken_all.zip. UnzipRealData then runs unzip on each archive it finds
 * there.
 */
#include "support/real_data.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

extern char** environ;

namespace pomaret::test {

std::string RealDataDir() {
  std::vector<std::string> candidates;
  if (const char* env = std::getenv("POMARET_DATA"); env && *env) candidates.emplace_back(env);
  candidates.emplace_back(POMARET_SHARED_DATA_DIR);
  for (const auto& dir : candidates) {
    if (std::filesystem::exists(std::filesystem::path(dir) / "ken_all.zip")) return dir;
  }
  return {};
}

namespace {
// Spawns unzip from PATH with the caller's environment and waits for it to finish. Success needs a
// normal exit with status zero, and -o overwrites files already in dir.
bool Unzip(const std::string& zip, const std::string& dir) {
  std::vector<std::string> args = {"unzip", "-o", "-q", zip, "-d", dir};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "unzip", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

bool UnzipRealData(const std::string& dir, std::string& why) {
  const std::string data = RealDataDir();
  if (data.empty()) {
    why = "real postal data not found (../shared/data or $POMARET_DATA)";
    return false;
  }
  for (const char* name : {"ken_all.zip", "jigyosyo.zip"}) {
    const std::string zip = (std::filesystem::path(data) / name).string();
    // A missing archive is skipped rather than treated as an error, because RealDataDir only
    // requires ken_all.zip to be present.
    if (std::filesystem::exists(zip) && !Unzip(zip, dir)) {
      why = "cannot unzip " + zip;
      return false;
    }
  }
  return true;
}

}  // namespace pomaret::test
