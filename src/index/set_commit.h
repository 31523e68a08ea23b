// The commit of a data folder, as every program that reads or writes it sees it. A writer (a build
// or an update) writes its files under temporary names and then renames them over the folder's
// under the exclusive replace lock, after a journal naming every rename is on disk: a commit is
// either not begun, done, or named by the journal so that whoever comes next can finish it. A
// writer holds the build lock from its first temporary to its end, so a journal or temporaries
// with that lock free are a dead writer's.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace pomaret {

// One rename of a commit: the folder's `from` put in place of its `to`.
struct PlacedFile {
  std::string from;
  std::string to;
};

// The temporary name a writer writes `name` under.
std::string TemporaryName(const std::string& name);

// The renames that put a build's set in place: each file of the set from its temporary name.
std::vector<PlacedFile> IndexSetRenames();

// The journal's text: one "from<TAB>to" line per rename.
std::string CommitJournalText(const std::vector<PlacedFile>& renames);
// The renames the folder's journal names; nothing when there is none or it cannot be read or names
// anything but a file of the folder.
std::optional<std::vector<PlacedFile>> ReadCommitJournal(FileSystem& fs, const std::string& dir);
// Makes the renames a journal names that are not made yet, syncs the folder and removes the
// journal. Expects the replace lock held exclusively; false when the journal cannot be read or a
// rename or the sync failed (the journal then stays).
bool FinishCommit(FileSystem& fs, const std::string& dir);
// Removes every temporary a writer makes (the set's, an update's downloads and unpacked files,
// the journal's draft, the work file). Expects the build lock held and no journal.
void RemoveWriterTemporaries(FileSystem& fs, const std::string& dir);

// What every reader of a folder runs before it opens anything there: a commit or temporaries
// left by a dead writer are finished and removed (under both locks); a commit under way is
// waited for, up to `wait`; a live writer still building is left alone, its files not being the
// set's. What cannot be settled (a read-only folder, a writer that outlasts the wait) is left,
// and the readers then take the set as the journal names it.
void SettleDataFolder(FileSystem& fs, const std::string& dir, std::chrono::milliseconds wait);

}  // namespace pomaret
