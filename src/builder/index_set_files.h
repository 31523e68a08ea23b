// How a build puts its files in place: every file is written under a temporary name beside its
// final one, and only a complete set replaces the previous one. A marker file written before the
// renames lists every rename of the commit, so that the next reader or run finishes them all if
// the process died half-way (index/set_commit.h), and the directory always ends up with one whole
// set, old or new (with the input files that came with it, where the commit also placed those).
// The renames happen under the exclusive replace lock, which readers take shared while they open
// the set.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "index/set_commit.h"
#include "platform/file_system.h"

namespace pomaret {

// Puts the finished temporaries of the eight files and the data's date in place, and `alsoPlaced`
// with them, so that a power cut cannot leave renamed files without their bytes: each file is
// synced before the renames, the marker (which names every rename) before the first rename and
// the directory after the last. `lockWait`: how long readers that are opening the set may hold it
// up. False when something failed: before the first rename the previous set stays and the set's
// temporaries are gone; after it the marker stays for the next run (or the directory sync failed
// and the new files are in place without the assurance).
bool CommitIndexSet(FileSystem& fs, const std::string& dir, std::chrono::milliseconds lockWait,
                    const std::vector<PlacedFile>& alsoPlaced = {});
// Removes every temporary of an unfinished build or update (and the build's work file).
void DiscardIndexSet(FileSystem& fs, const std::string& dir);
// Removes what an update writes before its commit (the downloaded archives, the unpacked CSVs).
void RemoveUpdateTemporaries(FileSystem& fs, const std::string& dir);
// Completes a commit that a killed run left half done, then removes whatever else such a run left.
// Expects the build lock held; false when the commit could not be finished (the replace lock not
// had, the marker unreadable, a rename or the sync failed): the run must then stop.
bool RecoverIndexSet(FileSystem& fs, const std::string& dir, std::chrono::milliseconds lockWait);

}  // namespace pomaret
