// How a build puts its files in place: every file is written under a temporary name beside its
// final one, and only a complete set replaces the previous one. A marker file written before the
// renames lets the next build finish them if the process died half-way, so the directory always
// ends up with one whole set, old or new.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace pomaret {

// The temporary name a build writes `name` under.
std::string TemporaryName(const std::string& name);

// Puts the finished temporaries of the eight files and the data's date in place; false when a
// rename failed.
bool CommitIndexSet(FileSystem& fs, const std::string& dir);
// Removes every temporary of an unfinished build (and its work file).
void DiscardIndexSet(FileSystem& fs, const std::string& dir);
// Completes a commit that a killed build left half done, or discards the leftovers of a build that
// never reached it.
void RecoverIndexSet(FileSystem& fs, const std::string& dir);

}  // namespace pomaret
