// The update's test helpers: an observer that records what the update told, an update into a
// folder, and a folder holding an older set.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/builder_fixture.h"
#include "support/published_archives.h"
#include "update/update_run.h"

namespace pomaret::test {

inline std::string Sample(const char* name) {
  return ReadFile(std::string(POMARET_SAMPLE_DIR) + "/" + name);
}

class TestUpdateObserver final : public UpdateObserver {
 public:
  void ShowMessage(const std::string& text) override { builder.ShowMessage(text); }
  void SetStatusText(const std::string& text) override { builder.SetStatusText(text); }
  void SetStartEnabled(bool enabled) override { builder.SetStartEnabled(enabled); }
  void RequestClose() override { builder.RequestClose(); }
  void ShowUpdateFailure(const std::string& text) override { failures.push_back(text); }
  void SetDownloadProgress(const std::string& archive, std::int64_t received,
                           std::int64_t total) override {
    progress.push_back({archive, received, total});
  }
  bool CancelRequested() override { return cancelAfterProgress && !progress.empty(); }
  void BuildStarting() override { building = true; }
  bool StopRequested() override { return stopWhileBuilding && building; }

  struct Progress {
    std::string archive;
    std::int64_t received, total;
  };
  RecordingObserver builder;
  std::vector<std::string> failures;
  std::vector<Progress> progress;
  bool cancelAfterProgress = false;
  // An interrupt that arrives once the build has begun.
  bool stopWhileBuilding = false;
  bool building = false;
};

// An update of `dir`; the sample is a few lines of the published data, far from its shape, so the
// check is the one of a folder's own data unless `check` says otherwise.
inline bool Update(const std::string& dir, const UpdateUrls& urls, TestUpdateObserver& observer,
                   int stallSeconds = 30, const DownloadPace& pace = {},
                   const BuildCheck& check = FolderDataCheck(),
                   FileSystem& fs = FileSystem::Default()) {
  MemoryRegistryFactory registry;
  registry.CreateSettingsKey();
  UpdateRequest request{dir, urls, stallSeconds};
  request.pace = pace;
  request.check = check;
  return RunUpdate(fs, registry, observer, request);
}

// A folder whose set was built from the sample's first ten town areas, without offices.
inline void PrepareOldFolder(const TempDir& dir) {
  const std::string all = Sample("ken_all.csv");
  std::size_t cut = 0;
  for (int i = 0; i < 10; ++i) cut = all.find('\n', cut) + 1;
  WriteFile(dir.File("KEN_ALL.CSV"), all.substr(0, cut));
  ASSERT_EQ(Build(dir.path()).outcome, BuildOutcome::Completed);
}

}  // namespace pomaret::test
