// The index build over the published data, whole and its sort alone.
#include <benchmark/benchmark.h>

#include <random>

#include "bench_data.h"
#include "builder/builder_run.h"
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
