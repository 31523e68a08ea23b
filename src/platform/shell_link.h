// The shell-link object of this platform: it writes a freedesktop launcher (a `.desktop` file)
// that starts a program in a working directory.
#pragma once

#include <string>

namespace pomaret {

// What a link file's name ends with on this platform.
inline constexpr const char* kLinkExtension = ".desktop";

class ShellLink {
 public:
  void SetPath(const std::string& path) { path_ = path; }
  void SetWorkingDirectory(const std::string& dir) { workingDirectory_ = dir; }

  // Writes the launcher to `filePath`, replacing an existing file in one step, and makes it
  // executable (desktops only start launchers so marked). False when nothing was written: no
  // program set, text that is not UTF-8 (a launcher must be), or the file cannot be put there.
  bool Save(const std::string& filePath) const;

  // The launcher's text as Save writes it.
  std::string Contents() const;

 private:
  std::string path_;
  std::string workingDirectory_;
};

// The full path of the running program's executable file; empty when it cannot be told.
std::string ProgramPath();

}  // namespace pomaret
