// The lookup grid the recall tools search with: opened on an index set with the fixed-width
// measure, its readers' messages counted rather than shown.
#pragma once

#include <string>

#include "lookup/yubin_grid.h"
#include "platform/message_sink.h"
#include "settings/scratch_settings.h"

namespace pomaret::bench {

class CountingSink final : public MessageSink {
 public:
  void ShowMessage(const std::string&) override { ++count; }
  int count = 0;
};

struct BenchGrid {
  explicit BenchGrid(const std::string& dir) : registry(dir), grid(registry, sink, measure) {
    grid.Font.Size = 10;
  }
  ScratchRegistryFactory registry;
  CountingSink sink;
  FixedWidthMeasure measure;
  TYubinGrid grid;
};

}  // namespace pomaret::bench
