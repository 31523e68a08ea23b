// How a build puts its files in place: every file is written under a temporary name beside its
// final one, and only a complete set replaces the previous one. A marker file written before the
// renames lets the next build finish them if the process died half-way, so the directory always
// ends up with one whole set, old or new. The renames happen under the exclusive replace lock,
// which readers take shared while they open the set.
#pragma once

#include <chrono>
#include <string>

#include "platform/file_system.h"

namespace pomaret {

// The temporary name a build writes `name` under.
std::string TemporaryName(const std::string& name);

// Puts the finished temporaries of the eight files and the data's date in place so that a power cut
// cannot leave renamed files without their bytes: each file is synced before the renames, the
// marker before the first rename and the directory after the last. `lockWait`: how long readers
// that are opening the set may hold it up. False when something failed: before the first rename the
// previous set stays and the temporaries are gone; after it the marker stays for the next run (or
// the directory sync failed and the new set is in place without the assurance).
bool CommitIndexSet(FileSystem& fs, const std::string& dir, std::chrono::milliseconds lockWait);
// Removes every temporary of an unfinished build (and its work file).
void DiscardIndexSet(FileSystem& fs, const std::string& dir);
// Completes a commit that a killed build left half done, or discards the leftovers of a build that
// never reached it. Expects the build lock held; false when the commit could not be finished (the
// replace lock not had, a rename or the sync failed): the run must then stop.
bool RecoverIndexSet(FileSystem& fs, const std::string& dir, std::chrono::milliseconds lockWait);

}  // namespace pomaret
