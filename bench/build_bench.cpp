// The index build over the published data: whole, its reading of the lines and its sort alone.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string_view>
#include <vector>

#include "bench_data.h"
#include "builder/builder_run.h"
#include "builder/csv_split.h"
#include "builder/input_encoding.h"
#include "builder/order_index.h"
#include "settings/scratch_settings.h"

namespace pomaret {
namespace {

void BM_BuildRealData(benchmark::State& state) {
  const std::string dir = bench::RealDataInputs();
  if (dir.empty()) {
    state.SkipWithError("real data absent");
    return;
  }
  for (auto _ : state) {
    SilentBuilderObserver observer;
    ScratchRegistryFactory registry;
    IndexBuilderRun run(FileSystem::Default(), registry, observer, dir);
    if (run.Run() != BuildOutcome::Completed) state.SkipWithError("build failed");
  }
}
BENCHMARK(BM_BuildRealData)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The encoding check and the split of every line of KEN_ALL.CSV: the reading thread's work.
void BM_CheckAndSplitKenAll(benchmark::State& state) {
  const std::string dir = bench::RealDataInputs();
  std::ifstream in(dir + "/KEN_ALL.CSV", std::ios::binary);
  if (dir.empty() || !in) {
    state.SkipWithError("real data absent");
    return;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string_view> lines;
  for (std::size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.emplace_back(bytes.data() + at, end - at);
  const bool split = state.range(0) != 0;
  for (auto _ : state) {
    for (const std::string_view line : lines) {
      benchmark::DoNotOptimize(ClassifyLine(line));
      if (split) benchmark::DoNotOptimize(SplitCsvLine(line));
    }
  }
}
BENCHMARK(BM_CheckAndSplitKenAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The order of one index for N = 147,241 keys drawn from a few thousand values, like the codes.
void BM_TwoLevelSortOrder(benchmark::State& state) {
  std::mt19937 rng(7);
  std::vector<SortKey> keys(147241);
  for (auto& k : keys) k = rng() % static_cast<unsigned>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(TwoLevelSortOrder(keys));
}
BENCHMARK(BM_TwoLevelSortOrder)->Arg(120000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pomaret

BENCHMARK_MAIN();
