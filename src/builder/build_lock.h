// The lock that lets one run at a time change a data directory: its index set, and the input files
// for a caller that replaces them before it builds. The command line and the window take the same
// lock file, so a scheduled build and the window's update never mix their files.
#pragma once

#include <chrono>
#include <string>

#include "builder/builder_observer.h"
#include "index/file_names.h"
#include "platform/file_lock.h"

namespace pomaret {

inline constexpr std::chrono::milliseconds kBuildLockWait{files::kLockWaitMs};

// Takes the build lock of `dir`, waiting up to `wait` for a run that holds it; meanwhile the status
// text says so and the start button is off. When the lock cannot be had, the status text or a
// message says why, the start button is on again, and the result is not Held(): its status()
// tells TimedOut (another run) from Unavailable (no lock file could be made).
FileLock LockDataDir(const std::string& dir, BuilderObserver& observer,
                     std::chrono::milliseconds wait = kBuildLockWait);

}  // namespace pomaret
