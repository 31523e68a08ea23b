#include "builder/index_set_files.h"

#include "index/file_names.h"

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
}  // namespace

std::string TemporaryName(const std::string& name) { return name + files::kTemporarySuffix; }

bool CommitIndexSet(FileSystem& fs, const std::string& dir) {
  const std::string marker = JoinPath(dir, kCommitMarker);
  if (!fs.Create(marker)) return false;
  if (!RenameAll(fs, dir)) return false;
  fs.SyncDir(dir);
  fs.Remove(marker);
  return true;
}

void DiscardIndexSet(FileSystem& fs, const std::string& dir) {
  for (const char* name : files::kBuiltFiles) fs.Remove(JoinPath(dir, TemporaryName(name)));
  fs.Remove(JoinPath(dir, files::kWork));
}

void RecoverIndexSet(FileSystem& fs, const std::string& dir) {
  const std::string marker = JoinPath(dir, kCommitMarker);
  if (fs.Exists(marker)) {
    if (RenameAll(fs, dir)) fs.Remove(marker);
    return;
  }
  DiscardIndexSet(fs, dir);
}

}  // namespace pomaret
