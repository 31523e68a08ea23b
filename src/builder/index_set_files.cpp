#include "builder/index_set_files.h"

#include "index/file_names.h"
#include "platform/file_lock.h"

namespace pomaret {

namespace {
using files::kCommitMarker;

bool RenameAll(FileSystem& fs, const std::string& dir) {
  bool ok = true;
  for (const char* name : files::kBuiltFiles) {
    const std::string from = JoinPath(dir, TemporaryName(name));
    if (fs.Exists(from) && !fs.Rename(from, JoinPath(dir, name))) ok = false;
  }
  return ok;
}

bool SyncAll(FileSystem& fs, const std::string& dir) {
  for (const char* name : files::kBuiltFiles) {
    if (!fs.SyncFile(JoinPath(dir, TemporaryName(name)))) return false;
  }
  return true;
}

// The marker on disk, and its name in the directory, before any rename can reach the disk.
bool WriteMarker(FileSystem& fs, const std::string& dir) {
  const std::string marker = JoinPath(dir, kCommitMarker);
  return fs.Create(marker) && fs.SyncFile(marker) && fs.SyncDir(dir);
}

FileLock LockReplace(const std::string& dir, std::chrono::milliseconds wait) {
  return FileLock::Acquire(JoinPath(dir, files::kReplaceLock), FileLock::Mode::Exclusive, wait);
}
}  // namespace

std::string TemporaryName(const std::string& name) { return name + files::kTemporarySuffix; }

bool CommitIndexSet(FileSystem& fs, const std::string& dir, std::chrono::milliseconds lockWait) {
  // The files are synced before the lock is taken: a sync can take long on a busy disk, and
  // readers wait for the lock.
  FileLock lock;
  if (SyncAll(fs, dir)) lock = LockReplace(dir, lockWait);
  if (!lock.Held() || !WriteMarker(fs, dir)) {
    fs.Remove(JoinPath(dir, kCommitMarker));
    DiscardIndexSet(fs, dir);
    return false;
  }
  if (!RenameAll(fs, dir)) return false;
  if (!fs.SyncDir(dir)) return false;
  fs.Remove(JoinPath(dir, kCommitMarker));
  return true;
}

void DiscardIndexSet(FileSystem& fs, const std::string& dir) {
  for (const char* name : files::kBuiltFiles) fs.Remove(JoinPath(dir, TemporaryName(name)));
  fs.Remove(JoinPath(dir, files::kWork));
}

bool RecoverIndexSet(FileSystem& fs, const std::string& dir, std::chrono::milliseconds lockWait) {
  const std::string marker = JoinPath(dir, kCommitMarker);
  if (fs.Exists(marker)) {
    // Readers take the temporaries while the marker is there: the renames and the marker's
    // removal must not happen while one is opening the set.
    const FileLock lock = LockReplace(dir, lockWait);
    if (!lock.Held()) return false;
    // The temporaries were synced before the marker was made. While the marker stays, the run
    // must not write new temporaries, which readers would take for the set.
    if (!RenameAll(fs, dir) || !fs.SyncDir(dir)) return false;
    fs.Remove(marker);
    return true;
  }
  DiscardIndexSet(fs, dir);
  return true;
}

}  // namespace pomaret
