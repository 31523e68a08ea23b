#include "index/set_commit.h"

#include <algorithm>
#include <cstdint>
#include <thread>

#include "index/file_names.h"
#include "index/published_files.h"
#include "platform/file_lock.h"
#include "platform/file_stream.h"

namespace pomaret {

namespace {

using files::kCommitMarker;

// Far above any journal a commit writes: a larger one is not ours.
constexpr std::int64_t kMaxJournalBytes = 64 * 1024;

std::vector<std::string> WriterTemporaries() {
  std::vector<std::string> names;
  for (const char* name : files::kBuiltFiles) names.push_back(TemporaryName(name));
  for (const PublishedFile* file : kPublishedFiles) {
    names.push_back(file->download);
    names.push_back(file->staged);
  }
  names.push_back(TemporaryName(kCommitMarker));
  names.push_back(files::kWork);
  return names;
}

bool AnyTemporary(FileSystem& fs, const std::string& dir) {
  const std::vector<std::string> names = WriterTemporaries();
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& name) { return fs.Exists(JoinPath(dir, name)); });
}

bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

std::string TemporaryName(const std::string& name) { return name + files::kTemporarySuffix; }

std::vector<PlacedFile> IndexSetRenames() {
  std::vector<PlacedFile> renames;
  for (const char* name : files::kBuiltFiles) renames.push_back({TemporaryName(name), name});
  return renames;
}

std::string CommitJournalText(const std::vector<PlacedFile>& renames) {
  std::string text;
  for (const PlacedFile& r : renames) text += r.from + '\t' + r.to + '\n';
  return text;
}

std::optional<std::vector<PlacedFile>> ReadCommitJournal(FileSystem& fs, const std::string& dir) {
  std::unique_ptr<TFileStream> in = fs.OpenRead(JoinPath(dir, kCommitMarker));
  if (!in) return std::nullopt;
  const std::int64_t size = in->Size();
  if (size < 0 || size > kMaxJournalBytes) return std::nullopt;
  std::string text(static_cast<std::size_t>(size), '\0');
  if (size > 0 && !in->ReadExact(text.data(), text.size())) return std::nullopt;
  // An empty journal, as a build of an earlier version left it, names the set's renames.
  if (text.empty()) return IndexSetRenames();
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

bool FinishCommit(FileSystem& fs, const std::string& dir) {
  const std::optional<std::vector<PlacedFile>> renames = ReadCommitJournal(fs, dir);
  if (!renames) return false;
  bool ok = true;
  for (const PlacedFile& r : *renames) {
    // A rename whose source is gone was made before the writer stopped.
    const std::string from = JoinPath(dir, r.from);
    if (fs.Exists(from) && !fs.Rename(from, JoinPath(dir, r.to))) ok = false;
  }
  if (!ok || !fs.SyncDir(dir)) return false;
  fs.Remove(JoinPath(dir, kCommitMarker));
  return true;
}

void RemoveWriterTemporaries(FileSystem& fs, const std::string& dir) {
  for (const std::string& name : WriterTemporaries()) fs.Remove(JoinPath(dir, name));
}

void SettleDataFolder(FileSystem& fs, const std::string& dir, std::chrono::milliseconds wait) {
  // An absent CurrentDir would put the lock files at the root of the file system.
  if (dir.empty()) return;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    const bool journal = fs.Exists(JoinPath(dir, kCommitMarker));
    if (!journal && !AnyTemporary(fs, dir)) return;
    const FileLock writer = FileLock::Acquire(
        JoinPath(dir, files::kBuildLock), FileLock::Mode::Exclusive, std::chrono::milliseconds(0));
    if (writer.Held()) {
      // Readers opening the set hold the replace lock shared, for a moment each.
      const auto left =
          std::max(std::chrono::steady_clock::now(), deadline) - std::chrono::steady_clock::now();
      const FileLock replace =
          FileLock::Acquire(JoinPath(dir, files::kReplaceLock), FileLock::Mode::Exclusive,
                            std::chrono::duration_cast<std::chrono::milliseconds>(left));
      if (!replace.Held()) return;
      // A journal that cannot be finished keeps its temporaries: they are the set it names.
      if (fs.Exists(JoinPath(dir, kCommitMarker)) && !FinishCommit(fs, dir)) return;
      RemoveWriterTemporaries(fs, dir);
      return;
    }
    // A writer that is building: its temporaries are not the set, which stands whole.
    if (writer.status() != FileLock::Status::TimedOut || !journal) return;
    // A writer that is renaming: done in a moment.
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

}  // namespace pomaret
