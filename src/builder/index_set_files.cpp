#include "builder/index_set_files.h"

#include <cstdint>
#include <optional>

#include "index/file_names.h"
#include "index/published_files.h"
#include "platform/file_lock.h"

namespace pomaret {

namespace {
using files::kCommitMarker;

// Far above any marker a commit writes: a larger one is not ours.
constexpr std::int64_t kMaxMarkerBytes = 64 * 1024;

std::vector<PlacedFile> SetRenames() {
  std::vector<PlacedFile> renames;
  for (const char* name : files::kBuiltFiles) renames.push_back({TemporaryName(name), name});
  return renames;
}

// One "from<TAB>to" line per rename.
std::string MarkerText(const std::vector<PlacedFile>& renames) {
  std::string text;
  for (const PlacedFile& r : renames) text += r.from + '\t' + r.to + '\n';
  return text;
}

bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// The renames a marker names; an empty marker, as a build of an earlier version left it, names
// the set's. Nothing when it cannot be read or names anything but a file of the folder.
std::optional<std::vector<PlacedFile>> ReadMarker(FileSystem& fs, const std::string& path) {
  std::unique_ptr<TFileStream> in = fs.OpenRead(path);
  if (!in) return std::nullopt;
  const std::int64_t size = in->Size();
  if (size < 0 || size > kMaxMarkerBytes) return std::nullopt;
  std::string text(static_cast<std::size_t>(size), '\0');
  if (size > 0 && !in->ReadExact(text.data(), text.size())) return std::nullopt;
  if (text.empty()) return SetRenames();
  if (text.back() != '\n') return std::nullopt;
  std::vector<PlacedFile> renames;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) return std::nullopt;
    PlacedFile r{line.substr(0, tab), line.substr(tab + 1)};
    if (!PlainName(r.from) || !PlainName(r.to)) return std::nullopt;
    renames.push_back(std::move(r));
  }
  return renames;
}

// A rename whose source is gone was made before the run stopped.
bool RenameAll(FileSystem& fs, const std::string& dir, const std::vector<PlacedFile>& renames) {
  bool ok = true;
  for (const PlacedFile& r : renames) {
    const std::string from = JoinPath(dir, r.from);
    if (fs.Exists(from) && !fs.Rename(from, JoinPath(dir, r.to))) ok = false;
  }
  return ok;
}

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
  const std::string text = MarkerText(renames);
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

std::string TemporaryName(const std::string& name) { return name + files::kTemporarySuffix; }

bool CommitIndexSet(FileSystem& fs, const std::string& dir, std::chrono::milliseconds lockWait,
                    const std::vector<PlacedFile>& alsoPlaced) {
  std::vector<PlacedFile> renames = SetRenames();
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
  if (!RenameAll(fs, dir, renames)) return false;
  if (!fs.SyncDir(dir)) return false;
  fs.Remove(JoinPath(dir, kCommitMarker));
  return true;
}

void DiscardIndexSet(FileSystem& fs, const std::string& dir) {
  for (const char* name : files::kBuiltFiles) fs.Remove(JoinPath(dir, TemporaryName(name)));
  RemoveUpdateTemporaries(fs, dir);
  fs.Remove(JoinPath(dir, TemporaryName(kCommitMarker)));
  fs.Remove(JoinPath(dir, files::kWork));
}

void RemoveUpdateTemporaries(FileSystem& fs, const std::string& dir) {
  for (const PublishedFile* file : kPublishedFiles) {
    fs.Remove(JoinPath(dir, file->download));
    fs.Remove(JoinPath(dir, file->staged));
  }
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
    const std::optional<std::vector<PlacedFile>> renames = ReadMarker(fs, marker);
    if (!renames || !RenameAll(fs, dir, *renames) || !fs.SyncDir(dir)) return false;
    fs.Remove(marker);
  }
  DiscardIndexSet(fs, dir);
  return true;
}

}  // namespace pomaret
