// The published data for benchmarks, unzipped once per process into a scratch directory.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace pomaret::bench {

// A directory holding KEN_ALL.CSV and JIGYOSYO.CSV, or empty when the data is absent.
inline std::string RealDataInputs() {
  static const std::string dir = [] {
    const char* env = std::getenv("POMARET_DATA");
    const std::filesystem::path data = env && *env ? env : POMARET_SHARED_DATA_DIR;
    if (!std::filesystem::exists(data / "ken_all.zip")) return std::string();
    const auto dir = std::filesystem::temp_directory_path() / "pomaret-bench-inputs";
    std::filesystem::create_directories(dir);
    const std::string cmd = "unzip -o -q '" + (data / "ken_all.zip").string() + "' -d '" +
                            dir.string() + "' && unzip -o -q '" + (data / "jigyosyo.zip").string() +
                            "' -d '" + dir.string() + "'";
    return std::system(cmd.c_str()) == 0 ? dir.string() : std::string();
  }();
  return dir;
}

}  // namespace pomaret::bench
