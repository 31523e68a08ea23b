// A directory that exists for one test and is removed with everything in it.
#pragma once

#include <string>
#include <vector>

namespace pomaret::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Whole-file helpers for fixtures.
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
// Every name in `dir` with its bytes, sorted: what a failed run must leave as it was.
std::vector<std::string> Snapshot(const std::string& dir);
bool FileExists(const std::string& path);

}  // namespace pomaret::test
