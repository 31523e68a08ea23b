#include "builder/index_set_files.h"

#include "index/file_names.h"
#include "index/published_files.h"
#include "platform/file_lock.h"

namespace pomaret {

namespace {
using files::kCommitMarker;

bool SyncAll(FileSystem& fs, const std::string& dir, const std::vector<PlacedFile>& renames) {
  for (const PlacedFile& r : renames) {
    if (!fs.SyncFile(JoinPath(dir, r.from))) return false;
  }
  return true;
}

// The marker on disk, whole, and its name in the directory, before any rename can reach the disk.
// It is written under a name of its own and renamed, so that a marker is never seen half written.
bool WriteMarker(FileSystem& fs, const std::string& dir, const std::vector<PlacedFile>& renames) {
  const std::string marker = JoinPath(dir, kCommitMarker);
  const std::string draft = JoinPath(dir, TemporaryName(kCommitMarker));
  const std::string text = CommitJournalText(renames);
  std::unique_ptr<TFileStream> out = fs.Create(draft);
  const bool written = out && out->WriteExact(text.data(), text.size());
  out.reset();
  if (written && fs.SyncFile(draft) && fs.Rename(draft, marker) && fs.SyncDir(dir)) return true;
  fs.Remove(draft);
  return false;
}

FileLock LockReplace(const std::string& dir, std::chrono::milliseconds wait) {
  return FileLock::Acquire(JoinPath(dir, files::kReplaceLock), FileLock::Mode::Exclusive, wait);
}
}  // namespace

bool CommitIndexSet(FileSystem& fs, const std::string& dir, std::chrono::milliseconds lockWait,
                    const std::vector<PlacedFile>& alsoPlaced) {
  std::vector<PlacedFile> renames = IndexSetRenames();
  renames.insert(renames.end(), alsoPlaced.begin(), alsoPlaced.end());
  // The files are synced before the lock is taken: a sync can take long on a busy disk, and
  // readers wait for the lock.
  FileLock lock;
  if (SyncAll(fs, dir, renames)) lock = LockReplace(dir, lockWait);
  if (!lock.Held() || !WriteMarker(fs, dir, renames)) {
    fs.Remove(JoinPath(dir, kCommitMarker));
    DiscardIndexSet(fs, dir);
    return false;
  }
  return FinishCommit(fs, dir);
}

void DiscardIndexSet(FileSystem& fs, const std::string& dir) { RemoveWriterTemporaries(fs, dir); }

void RemoveUpdateTemporaries(FileSystem& fs, const std::string& dir) {
  for (const PublishedFile* file : kPublishedFiles) {
    fs.Remove(JoinPath(dir, file->download));
    fs.Remove(JoinPath(dir, file->staged));
  }
}

bool RecoverIndexSet(FileSystem& fs, const std::string& dir, std::chrono::milliseconds lockWait) {
  if (fs.Exists(JoinPath(dir, kCommitMarker))) {
    // Readers take the temporaries while the marker is there: the renames and the marker's
    // removal must not happen while one is opening the set.
    const FileLock lock = LockReplace(dir, lockWait);
    // The temporaries were synced before the marker was made. While the marker stays, the run
    // must not write new temporaries, which readers would take for the set.
    if (!lock.Held() || !FinishCommit(fs, dir)) return false;
  }
  DiscardIndexSet(fs, dir);
  return true;
}

}  // namespace pomaret
