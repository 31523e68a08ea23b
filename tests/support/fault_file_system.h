// A file system that fails where a test says: creating or opening a given file, writing to it or
// reading it after a number of bytes, syncing, renaming. Everything else goes to the real disk.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace pomaret::test {

class FaultFileSystem : public FileSystem {
 public:
  // Keys are file names (the last path component, temporary suffix included).
  std::map<std::string, bool> failCreate;
  std::map<std::string, bool> failOpen;
  std::map<std::string, std::int64_t> failWriteAfter;
  std::map<std::string, std::int64_t> failReadAfter;
  // Names whose sync fails; the data directory's own sync is keyed by "." (before the renames) and
  // ".." (after them, when one besides the commit marker's has succeeded).
  std::map<std::string, bool> failSync;
  // Names whose stream's own sync (TFileStream::Sync, as a run's background sync makes it) fails.
  std::map<std::string, bool> failStreamSync;
  // Every sync and rename, in order: "sync NAME", "rename NAME", "sync .", for tests of the order.
  std::vector<std::string> log;
  bool failRename = false;
  // Renames that succeed before every later one fails (the commit marker's own is the first of a
  // commit); negative: no limit.
  int renamesBeforeFailure = -1;

  std::unique_ptr<TFileStream> OpenRead(const std::string& path) override;
  std::unique_ptr<TFileStream> Create(const std::string& path) override;
  // The real mapping, failed or cut short by failOpen and failReadAfter.
  std::unique_ptr<TFileStream> OpenReadMapped(const std::string& path) override;
  bool Exists(const std::string& path) override { return real().Exists(path); }
  bool Remove(const std::string& path) override { return real().Remove(path); }
  bool Rename(const std::string& from, const std::string& to) override;
  bool SyncFile(const std::string& path) override;
  bool SyncDir(const std::string& dir) override;
  std::string FindCaseInsensitive(const std::string& dir, const std::string& name) override {
    return real().FindCaseInsensitive(dir, name);
  }
  std::string CurrentDirectory() override { return real().CurrentDirectory(); }

 private:
  static FileSystem& real() { return FileSystem::Default(); }
  std::unique_ptr<TFileStream> FailReads(const std::string& path, std::unique_ptr<TFileStream> s);
  bool renamed_ = false;
};

}  // namespace pomaret::test
