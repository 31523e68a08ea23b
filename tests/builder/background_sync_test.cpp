/*
 * Checks BackgroundSync with streams that only count their syncs: Finish must sync all hundred
 * added files and return false when any one of the syncs fails.
 */
#include "builder/background_sync.h"

#include <gtest/gtest.h>

#include <atomic>

namespace pomaret {
namespace {

class CountedFile final : public TFileStream {
 public:
  CountedFile(std::atomic<int>& synced, bool fails)
      : TFileStream(-1), synced_(synced), fails_(fails) {}
  bool Sync() override {
    ++synced_;
    return !fails_;
  }
  void StartWriteback() override {}

 private:
  std::atomic<int>& synced_;
  bool fails_;
};

TEST(BackgroundSync, FinishesOnceEveryFileIsSyncedAndTellsOfAFailedSync) {
  // -1 makes no file fail; 0 and 99 make the first or the last of the hundred fail.
  for (const int failing : {-1, 0, 99}) {
    std::atomic<int> synced{0};
    BackgroundSync sync;
    for (int i = 0; i < 100; ++i) sync.Add(std::make_unique<CountedFile>(synced, i == failing));
    EXPECT_EQ(sync.Finish(), failing < 0) << failing;
    EXPECT_EQ(synced, 100) << failing;
  }
}

}  // namespace
}  // namespace pomaret
