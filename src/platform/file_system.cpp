/*
 * Supplies the default FileSystem, a POSIX implementation kept in a function-local static and
 * returned by Default. Its stream methods hand off to TFileStream, and its other methods call the
 * POSIX file functions directly. JoinPath builds the paths that Exists and FindCaseInsensitive
 * test. The base OpenReadMapped forwards to the free mapped-stream opener, so a test file system
 * can override it.
 */
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/mapped_file_stream.h"

namespace pomaret {

// An empty dir gives the bare name, and a dir that already ends in a slash gets no second one:
// both ("a/", "b") and ("a", "b") give "a/b".
std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

namespace {

// fsync through a descriptor of its own: on Linux a read-only one syncs the file's data as well.
bool Sync(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  // A close can report a failed write-back that the sync missed on some file systems.
  const bool closed = ::close(fd) == 0;
  return synced && closed;
}

class PosixFileSystem final : public FileSystem {
 public:
  std::unique_ptr<TFileStream> OpenRead(const std::string& path) override {
    return TFileStream::OpenRead(path);
  }
  std::unique_ptr<TFileStream> Create(const std::string& path) override {
    return TFileStream::Create(path);
  }
  bool Exists(const std::string& path) override {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
  }
  bool Remove(const std::string& path) override { return ::unlink(path.c_str()) == 0; }
  bool Rename(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0;
  }
  bool SyncFile(const std::string& path) override { return Sync(path, 0); }
  bool SyncDir(const std::string& dir) override {
    // An empty dir means the current directory; O_DIRECTORY makes the open fail when the path is
    // no directory.
    return Sync(dir.empty() ? "." : dir, O_DIRECTORY);
  }
  std::string FindCaseInsensitive(const std::string& dir, const std::string& name) override {
    // The exact spelling costs one stat, so the directory is scanned only when it is missing;
    // Exists rejects directories, so a matching subdirectory is never returned.
    if (Exists(JoinPath(dir, name))) return name;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return {};
    std::vector<std::string> matches;
    while (const dirent* e = ::readdir(d)) {
      if (::strcasecmp(e->d_name, name.c_str()) == 0) matches.emplace_back(e->d_name);
    }
    ::closedir(d);
    // Sorted, so that the choice among several spellings does not depend on directory order.
    std::sort(matches.begin(), matches.end());
    for (const auto& m : matches) {
      if (Exists(JoinPath(dir, m))) return m;
    }
    return {};
  }
  std::string CurrentDirectory() override {
    std::vector<char> buf(4096);
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
      // Only ERANGE means the buffer was too small; it doubles from 4096 and gives up once a 2 MiB
      // try still fails.
      if (errno != ERANGE || buf.size() > (1u << 20)) return {};
      buf.resize(buf.size() * 2);
    }
    return buf.data();
  }
};

}  // namespace

std::unique_ptr<TFileStream> FileSystem::OpenReadMapped(const std::string& path) {
  return ::pomaret::OpenReadMapped(path);
}

FileSystem& FileSystem::Default() {
  // Built on first call and shared by every caller for the rest of the process.
  static PosixFileSystem fs;
  return fs;
}

}  // namespace pomaret
