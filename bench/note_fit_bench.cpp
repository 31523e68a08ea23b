// Ordering the rows of a town with many buildings by how their notes fit one address: the work a
// whole-address search adds per row listed.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "lookup/note_conditions.h"
#include "platform/codepage.h"

namespace pomaret {
namespace {

// 東池袋 as the data lists it: the town's row, the building without a floor, 60 floors.
std::vector<std::string> BuildingTownRows() {
  std::vector<std::string> rows = {Utf8ToCp932("東池袋（次のビルを除く）"),
                                   Utf8ToCp932("東池袋サンシャイン６０（地階・階層不明）")};
  const char* digits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
  for (int f = 1; f <= 60; ++f) {
    const std::string floor = f < 10 ? digits[f] : std::string(digits[f / 10]) + digits[f % 10];
    rows.push_back(Utf8ToCp932("東池袋サンシャイン６０（" + floor + "階）"));
  }
  return rows;
}

void BM_FitBuildingTownRows(benchmark::State& state) {
  const std::vector<std::string> rows = BuildingTownRows();
  const std::string place = Utf8ToCp932("東池袋");
  const std::string rest = Utf8ToCp932("3-1-1サンシャイン6045階");
  for (auto _ : state) {
    const AddressRest r = ReadAddressRest(rest);
    int specific = 0;
    for (const std::string& row : rows) {
      specific += FitNote(ReadTownNote(row, place), r) == NoteFit::Specific;
    }
    benchmark::DoNotOptimize(specific);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(rows.size()));
}
BENCHMARK(BM_FitBuildingTownRows);

void BM_FitStreetNote(benchmark::State& state) {
  const std::string row = Utf8ToCp932(
      "一条通御前西入、一条通紙屋川東入、一条通天神道西入、一条通御前３丁目西入、"
      "一条通御前西入上る、一条通御前西入上る西入、一条通御前西入２丁目");
  const std::string place = Utf8ToCp932("近衛町");
  const std::string rest = Utf8ToCp932("12");
  const std::string streets = Utf8ToCp932("一条通天神道西入ル");
  const std::string town = place + Utf8ToCp932("（") + row + Utf8ToCp932("）");
  for (auto _ : state) {
    benchmark::DoNotOptimize(FitNote(ReadTownNote(town, place), ReadAddressRest(rest, streets)));
  }
}
BENCHMARK(BM_FitStreetNote);

}  // namespace
}  // namespace pomaret
