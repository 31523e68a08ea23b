// One refresh of the lookup grid per query kind, over the index set built from the published data.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench_data.h"
#include "builder/builder_run.h"
#include "lookup/address_resolver.h"
#include "lookup/index_town_areas.h"
#include "lookup/lookup_session.h"
#include "lookup/yubin_grid.h"
#include "platform/codepage.h"
#include "settings/scratch_settings.h"

namespace pomaret {
namespace {

// The index set of the published data, built once per process in its own directory.
std::string RealIndexSet() {
  static const std::string dir = []() -> std::string {
    const std::string inputs = bench::RealDataInputs();
    if (inputs.empty()) return {};
    namespace fs = std::filesystem;
    const fs::path out = bench::ScratchRoot() / "lookup";
    fs::create_directories(out);
    for (const char* name : {"KEN_ALL.CSV", "JIGYOSYO.CSV"}) {
      fs::copy_file(fs::path(inputs) / name, out / name, fs::copy_options::overwrite_existing);
    }
    SilentBuilderObserver observer;
    ScratchRegistryFactory registry(out.string());
    IndexBuilderRun run(FileSystem::Default(), registry, observer, out.string());
    return run.Run() == BuildOutcome::Completed ? out.string() : std::string();
  }();
  return dir;
}

// The same, or empty with the benchmark skipped when the data is absent.
std::string RealIndexSetOrSkip(benchmark::State& state) {
  const std::string dir = RealIndexSet();
  if (dir.empty()) state.SkipWithError("real data absent");
  return dir;
}

class QuietSink final : public MessageSink {
 public:
  void ShowMessage(const std::string&) override { ++count; }
  int count = 0;
};

struct Query {
  std::string data = {}, code = {}, pref = {}, city = {}, place = {};
};

void RunQuery(benchmark::State& state, const Query& q) {
  const std::string dir = RealIndexSetOrSkip(state);
  if (dir.empty()) return;
  ScratchRegistryFactory registry(dir);
  QuietSink sink;
  FixedWidthMeasure measure;
  TYubinGrid grid(registry, sink, measure);
  grid.Font.Size = 10;
  const Query cp{Utf8ToCp932(q.data), Utf8ToCp932(q.code), Utf8ToCp932(q.pref), Utf8ToCp932(q.city),
                 Utf8ToCp932(q.place)};
  for (auto _ : state) {
    grid.SetSakuinData(cp.data);
    grid.SetSakuinBango(cp.code);
    grid.SetSakuinTodoufuken(cp.pref);
    grid.SetSakuinSichoson(cp.city);
    grid.SetSakuinKobetu(cp.place);
    grid.Sub_SakuinSyori();
    benchmark::DoNotOptimize(grid.RowCount());
  }
  state.counters["rows"] = grid.ResultCount();
  if (sink.count != 0) state.SkipWithError("a reader reported a failure");
}

BENCHMARK_CAPTURE(RunQuery, prefectures, Query{})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunQuery, full_code, Query{.code = "1000005"})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunQuery, code_prefix_3, Query{.code = "100"})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunQuery, whole_address, Query{.data = "東京都千代田区千代田1-1"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunQuery, address_block_in_kanji,
                  Query{.data = "大阪府大阪市西区南堀江一丁目2番3号"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunQuery, address_county_town, Query{.data = "北海道余市郡仁木町大江"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunQuery, address_place_shortened, Query{.data = "京都府木津川市木津池田"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunQuery, address_designated_city, Query{.data = "神奈川県横浜市中区山下町"})
    ->Unit(benchmark::kMicrosecond);
// Names the data does not write so: a gone municipality, variants in the municipality and the town.
BENCHMARK_CAPTURE(RunQuery, address_gone_municipality, Query{.data = "埼玉県与野市本町東1-2"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunQuery, address_variant_municipality,
                  Query{.data = "静岡県濱松市中区元城町103-2"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunQuery, address_variant_town, Query{.data = "東京都千代田区丸之内1-1"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunQuery, reading_in_hiragana, Query{.data = "しんじゅく"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunQuery, reading_also_a_name, Query{.place = "あい"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunQuery, chuoku_everywhere, Query{.city = "中央区"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunQuery, prefecture_kyoto, Query{.pref = "京都"})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunQuery, kana_reading, Query{.place = "ﾏﾙﾉｳﾁ"})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunQuery, one_kanji_place, Query{.place = "芝"})->Unit(benchmark::kMicrosecond);
// The heaviest listing: 1,500 rows of places whose name starts with 北.
BENCHMARK_CAPTURE(RunQuery, kita_places, Query{.place = "北"})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RunQuery, office_name, Query{.place = "トヨタ自動車"})
    ->Unit(benchmark::kMicrosecond);

// A session's two ways to a search: Search leaves the rows in the grid, which the window shows;
// Ask also reads every row back as an answer row (readings, notes, whole address) for the
// command line, the batch and serve. 北 lists rows up to the area search's limit.
void SessionSearchOnly(benchmark::State& state, bool ask) {
  const std::string dir = RealIndexSetOrSkip(state);
  if (dir.empty()) return;
  QuietSink sink;
  LookupSession session(dir, sink);
  const LookupQuery query = LookupQuery::Area({}, {}, Utf8ToCp932("北"));
  for (auto _ : state) {
    if (ask) {
      benchmark::DoNotOptimize(session.Ask(query, {}).rows.size());
    } else {
      session.Search(query);
      benchmark::DoNotOptimize(session.Grid().ResultCount());
    }
  }
  state.counters["rows"] = session.Grid().ResultCount();
}
BENCHMARK_CAPTURE(SessionSearchOnly, search, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SessionSearchOnly, ask, true)->Unit(benchmark::kMicrosecond);

// The window's area search that finds nothing within its prefecture, then the place alone over
// the country and the first search once more.
void AreaSearchLackingPlace(benchmark::State& state) {
  const std::string dir = RealIndexSetOrSkip(state);
  if (dir.empty()) return;
  QuietSink sink;
  LookupSession session(dir, sink);
  const LookupQuery query = LookupQuery::Area(Utf8ToCp932("東京都"), {}, Utf8ToCp932("大通西"));
  for (auto _ : state) {
    session.Search(query);
    benchmark::DoNotOptimize(session.AreaLackingPlace().size());
  }
}
BENCHMARK(AreaSearchLackingPlace)->Unit(benchmark::kMicrosecond);

// The readers of the published set, open; a benchmark without the data is skipped.
struct OpenSet {
  explicit OpenSet(const std::string& dir) : registry(dir), readers(registry, sink) {
    readers.Sub_OpenSyori();
  }
  ScratchRegistryFactory registry;
  QuietSink sink;
  IndexReaders readers;
};

std::unique_ptr<OpenSet> OpenRealSet(benchmark::State& state) {
  const std::string dir = RealIndexSetOrSkip(state);
  if (dir.empty()) return nullptr;
  return std::make_unique<OpenSet>(dir);
}

// The name table the grid builds when it opens the set.
void BuildNameTable(benchmark::State& state) {
  const auto set = OpenRealSet(state);
  if (!set) return;
  IndexReaders& readers = set->readers;
  for (auto _ : state) {
    AddressNames names = ReadAddressNames(readers);
    benchmark::DoNotOptimize(names.Municipalities().size());
  }
}
BENCHMARK(BuildNameTable)->Unit(benchmark::kMicrosecond);

// The resolver alone, per address, over the names and town areas of the published set, once the
// town areas it asks about are read (a grid keeps them for its life).
void ResolveWholeAddress(benchmark::State& state) {
  const auto set = OpenRealSet(state);
  if (!set) return;
  IndexReaders& readers = set->readers;
  const AddressNames names = ReadAddressNames(readers);
  IndexTownAreas towns(readers);
  std::vector<std::string> addresses;
  for (const char* text :
       {"東京都台東区浅草２丁目３番１号", "東京都品川区大崎1-11-2", "高知県高知市本町5-1-45",
        "北海道札幌市中央区北一条西25丁目", "東京都豊島区東池袋3-1-1サンシャイン6045階",
        "北海道苫小牧市一本松町5番地", "京都府京都市中京区烏丸通御池下る虎屋町566-1",
        "〒100-0005東京都千代田区丸の内1-9-1", "沖縄県宮古島市平良字西里1140",
        "静岡県浜松市中区元城町103-2", "京都府木津川市木津池田", "株式会社三菱UFJ銀行"}) {
    addresses.push_back(Utf8ToCp932(text));
  }
  for (const std::string& a : addresses) ResolveAddress(a, names, towns);
  for (auto _ : state) {
    for (const std::string& a : addresses) {
      benchmark::DoNotOptimize(ResolveAddress(a, names, towns).parts.kind);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(addresses.size()));
  state.counters["us_per_address"] =
      benchmark::Counter(static_cast<double>(state.iterations() * addresses.size()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ResolveWholeAddress)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pomaret
