/*
 * Creates a uniquely named directory under the system temp path for one test and removes it
 * recursively on destruction, ignoring any errors. The free functions read and write whole files
 * in binary mode, and Snapshot captures a directory's names and bytes so two states can be
 * compared.
 */
#include "support/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace pomaret::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pomaret-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX suffix in place, which turns the pattern string into the real
  // path.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

std::vector<std::string> Snapshot(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    // Each entry is its name and bytes joined by a newline, and the list is sorted afterwards, so
    // the directory's iteration order never affects a comparison.
    out.push_back(e.path().filename().string() + "\n" + ReadFile(e.path().string()));
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace pomaret::test
