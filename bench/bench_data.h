// The published data for benchmarks, unzipped once per process into a scratch directory.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace pomaret::bench {

// A scratch directory of this process, removed when it ends, so that two runs never share one.
inline const std::filesystem::path& ScratchRoot() {
  struct Root {
    std::filesystem::path path;
    Root() {
      std::string name = (std::filesystem::temp_directory_path() / "pomaret-bench-XXXXXX").string();
      if (mkdtemp(name.data())) path = name;
    }
    ~Root() {
      std::error_code ignored;
      if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
  };
  static const Root root;
  return root.path;
}

// A directory holding KEN_ALL.CSV and JIGYOSYO.CSV, or empty when the data is absent.
inline std::string RealDataInputs() {
  static const std::string dir = [] {
    const char* env = std::getenv("POMARET_DATA");
    const std::filesystem::path data = env && *env ? env : POMARET_SHARED_DATA_DIR;
    if (!std::filesystem::exists(data / "ken_all.zip") || ScratchRoot().empty())
      return std::string();
    const auto dir = ScratchRoot() / "inputs";
    std::filesystem::create_directories(dir);
    const std::string cmd = "unzip -o -q '" + (data / "ken_all.zip").string() + "' -d '" +
                            dir.string() + "' && unzip -o -q '" + (data / "jigyosyo.zip").string() +
                            "' -d '" + dir.string() + "'";
    return std::system(cmd.c_str()) == 0 ? dir.string() : std::string();
  }();
  return dir;
}

}  // namespace pomaret::bench
