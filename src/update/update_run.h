// The update: download both published archives, check them, build the index set from them and
// put their CSV files in the data folder. Any failure leaves the folder's CSV files and index set
// as they were and is told in one message.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "builder/build_lock.h"
#include "builder/builder_observer.h"
#include "builder/builder_run.h"
#include "platform/file_system.h"
#include "platform/registry.h"
#include "update/download.h"
#include "update/update_settings.h"

namespace pomaret {

class UpdateObserver : public BuilderObserver {
 public:
  // Bytes of `archive` (its file name) so far, and its announced size (-1 when unknown).
  virtual void SetDownloadProgress(const std::string& archive, std::int64_t received,
                                   std::int64_t total) = 0;
  // The one message of a failed download or check (the build reports its own failures).
  virtual void ShowUpdateFailure(const std::string& text) = 0;
  // Polled while downloading and checking: true stops the update before anything is changed.
  virtual bool CancelRequested() = 0;
  // From here on the update builds: CancelRequested is no longer asked, StopRequested (an
  // interrupt) still ends it before its commit, and a killed build still leaves a whole set.
  virtual void BuildStarting() {}
};

struct UpdateRequest {
  std::string dir;  // the data folder, a full path
  UpdateUrls urls;
  int stallSeconds = 30;
  // The floor rate and the total limit of each download.
  DownloadPace pace = {};
  // How long the update waits for another run of the folder before it gives up.
  std::chrono::milliseconds lockWait = kBuildLockWait;
  // What the downloaded data must look like before it replaces the folder's.
  BuildCheck check = PublishedDataCheck();
};

// True when the new set and CSV files are in place. The whole update, from before its first file
// in the folder to its commit, holds the folder's build lock: no other run sees or touches its
// temporaries, and the set and the CSV files are replaced in one commit.
bool RunUpdate(FileSystem& fs, RegistryFactory& registry, UpdateObserver& observer,
               const UpdateRequest& request);

// The CSV files an update has unpacked and checked, under temporary names in the data folder.
struct StagedCsv {
  std::string kenAll;    // file name in the folder
  std::string jigyosyo;  // file name in the folder
};

// The one place where an update changes the folder: builds the set from the staged files and
// commits it together with the renames of the staged files over the folder's CSV files. `lock`:
// the folder's build lock, held by the caller since before it staged the files.
BuildOutcome BuildAndPlaceCsv(FileSystem& fs, RegistryFactory& registry, BuilderObserver& observer,
                              const std::string& dir, const StagedCsv& staged, const FileLock& lock,
                              const BuildCheck& check);

}  // namespace pomaret
