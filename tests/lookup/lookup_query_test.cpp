// The query kinds: which grid properties each sets, and the normalisation each applies once.
#include "lookup/lookup_query.h"

#include <gtest/gtest.h>

#include <memory>

#include "lookup/yubin_grid.h"
#include "support/index_fixture.h"
#include "support/recording_sink.h"

namespace pomaret::test {
namespace {

TEST(LookupQuery, SetsWhatItsKindOwnsAndLeavesTheRest) {
  // A grid over no set: its searches find nothing, its properties are what the test reads.
  TempDir empty;
  // The settings point at an empty directory, so the grid opens over no index set.
  MemoryRegistryFactory registry;
  PointSettingsAt(registry, empty.path());
  RecordingSink sink;
  FixedWidthMeasure measure;
  TYubinGrid grid(registry, sink, measure);
  struct Props {
    std::string code, pref, city, place;
    bool operator==(const Props&) const = default;
  };
  // Snapshots the four properties a query may set, so each case compares them together.
  auto props = [&] {
    return Props{grid.SakuinBango(), grid.SakuinTodoufuken(), grid.SakuinSichoson(),
                 grid.SakuinKobetu()};
  };
  // Seeds each property with its own letter and clears the data, so a property the query leaves
  // alone still reads B, T, S or K afterwards.
  auto start = [&] {
    grid.SetSakuinData("");
    grid.SetSakuinBango("B");
    grid.SetSakuinTodoufuken("T");
    grid.SetSakuinSichoson("S");
    grid.SetSakuinKobetu("K");
  };
  // The CP932 bytes of a full-width space, which the free-text and code normalisations remove
  // along with half-width ones.
  const std::string fw = "\x81\x40";  // a full-width space
  struct Case {
    const char* name;
    LookupQuery query;
    std::string text;
    Props after;
  };
  // LevelUp clears the code and the lowest level given, keeping the higher ones; with no level
  // given it changes nothing.
  const Case cases[] = {
      {"listing", LookupQuery::Listing(), "", {"", "", "", ""}},
      {"free text keeps the rest",
       LookupQuery::FreeText(" a" + fw + "b "),
       "ab",
       {"B", "T", "S", "K"}},
      {"dropped text trimmed",
       LookupQuery::DroppedText("\t\r\na b\x01"),
       "ab",
       {"B", "T", "S", "K"}},
      {"code clears the rest",
       LookupQuery::Code("100 " + fw + "0005"),
       "1000005",
       {"1000005", "", "", ""}},
      {"area", LookupQuery::Area("p " + fw, " c", "x y"), "", {"", "p", "c", "xy"}},
      {"drill keeps code and place", LookupQuery::Drill("p q", "c"), "", {"B", "p q", "c", "K"}},
      {"up from a place", LookupQuery::LevelUp("p", "c", "x"), "", {"", "p", "c", ""}},
      {"up from a municipality", LookupQuery::LevelUp("p", "c", ""), "", {"", "p", "", "K"}},
      {"up from a prefecture", LookupQuery::LevelUp("p", "", ""), "", {"", "", "", "K"}},
      {"up from the top", LookupQuery::LevelUp("", "", ""), "", {"", "T", "S", "K"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    c.query.ApplyTo(grid);
    // Text() is the normalised form, e.g. 100, spaces, 0005 reads 1000005, while area and level
    // queries carry none.
    EXPECT_EQ(c.query.Text(), c.text);
    EXPECT_TRUE(props() == c.after);
  }
  // The free text is what the refresh then splits.
  start();
  LookupQuery::FreeText(Utf8ToCp932("東京都 千代田区")).ApplyTo(grid);
  // The refresh splits the free text whose space was already removed, so 千代田区 comes out as the
  // municipality.
  grid.Sub_SakuinSyori();
  EXPECT_EQ(Cp932ToUtf8(grid.SakuinSichoson()), "千代田区");
}

}  // namespace
}  // namespace pomaret::test
