// The lookup session over a small set: opened over a front end's settings and measure, and the
// search of a place in the whole country that tells where an area search found it missing.
#include "lookup/lookup_session.h"

#include <gtest/gtest.h>

#include <array>

#include "lookup/yubin_grid.h"
#include "support/index_fixture.h"
#include "support/recording_sink.h"

namespace pomaret::test {
namespace {

// Every byte 9 pixels wide and every text 11 high, whatever the size: the fixed-width stand-in
// gives 7 and 13 at the grid's size.
class NinePixelMeasure final : public TextMeasure {
 public:
  int TextWidth(std::string_view text, int) const override {
    return static_cast<int>(text.size()) * 9;
  }
  int TextHeight(std::string_view, int) const override { return 11; }
};

class LookupSessionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    ASSERT_TRUE(BuildIndexSet(
        dir_->path(),
        {
            {"01101", "0600042", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ", "ｵｵﾄﾞｵﾘﾆｼ", "北海道", "札幌市中央区",
             "大通西"},
            {"02101", "1000005", "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", "ﾏﾙﾉｳﾁ", "東京都", "千代田区", "丸の内"},
            {"02102", "1040061", "ﾄｳｷｮｳﾄ", "ﾁｭｳｵｳｸ", "ｷﾞﾝｻﾞ", "東京都", "中央区", "銀座"},
        }));
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override { PointSettingsAt(registry, dir_->path()); }

  static inline TempDir* dir_ = nullptr;
  MemoryRegistryFactory registry;
  RecordingSink sink;
  NinePixelMeasure measure;
};

// The query, the message and the rows the window shows from the grid.
struct GridState {
  std::array<std::string, 5> query;
  std::string message;
  std::vector<std::string> cells;

  static GridState Of(const TYubinGrid& grid) {
    GridState s{{grid.SakuinData(), grid.SakuinBango(), grid.SakuinTodoufuken(),
                 grid.SakuinSichoson(), grid.SakuinKobetu()},
                grid.ErrMessege(),
                {}};
    for (int r = 0; r < grid.RowCount(); ++r) {
      for (int c = 0; c < grid.ColCount(); ++c) s.cells.push_back(grid.Cells(c, r));
    }
    return s;
  }
  bool operator==(const GridState&) const = default;
};

TEST_F(LookupSessionTest, OpensTheSetTheSettingsNameAndMeasuresWithTheCallersMeasure) {
  LookupSession session(registry, sink, measure);
  ASSERT_TRUE(session.Open());
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_EQ(session.Dir(), dir_->path());
  session.Search(LookupQuery::Code("1000005"));
  const TYubinGrid& grid = session.Grid();
  ASSERT_EQ(grid.ResultCount(), 1);
  EXPECT_EQ(Cp932ToUtf8(grid.Cells(2, 1)), "千代田区");
  // A column is as wide as its widest text and 5 more: 千代田区 is 8 bytes.
  EXPECT_EQ(grid.ColWidths(2), 8 * 9 + 5);
}

TEST_F(LookupSessionTest, APlaceMissingOnlyWithinItsAreaIsToldWithoutChangingTheGrid) {
  const struct {
    const char *pref, *city, *place, *lacking;
  } cases[] = {
      {"東京都", "", "大通西", "東京都"},  // 大通西 is in 北海道
      {"東京都", "千代田区", "大通西", "東京都千代田区"},
      {"東京都", "千代田区", "銀座", "東京都千代田区"},  // in 中央区 of the same prefecture
      {"東京都", "", "無い地名", ""},                    // nowhere
      {"", "", "無い地名", ""},                          // no area kept it out
      {"東京都", "", "銀座", ""},                        // found where it was looked for
  };
  LookupSession session(registry, sink, measure);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pref) + c.city + c.place);
    session.Search(
        LookupQuery::Area(Utf8ToCp932(c.pref), Utf8ToCp932(c.city), Utf8ToCp932(c.place)));
    const GridState before = GridState::Of(session.Grid());
    EXPECT_EQ(Cp932ToUtf8(session.AreaLackingPlace()), c.lacking);
    EXPECT_TRUE(GridState::Of(session.Grid()) == before) << "the search asked is what stays";
  }
}

}  // namespace
}  // namespace pomaret::test
