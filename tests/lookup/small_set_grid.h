// A grid over a small index set that a test suite builds once. `Suite` says what the set holds
// with `static bool BuildSet(const std::string& dir)`.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lookup/yubin_grid.h"
#include "platform/text_measure.h"
#include "support/index_fixture.h"
#include "support/recording_sink.h"

namespace pomaret::test {

template <typename Suite>
class SmallSetGridTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    ASSERT_TRUE(Suite::BuildSet(dir_->path()));
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    PointSettingsAt(registry, dir_->path());
    grid = std::make_unique<TYubinGrid>(registry, sink, measure);
  }

  static inline TempDir* dir_ = nullptr;
  MemoryRegistryFactory registry;
  RecordingSink sink;
  FixedWidthMeasure measure;
  std::unique_ptr<TYubinGrid> grid;
};

}  // namespace pomaret::test
