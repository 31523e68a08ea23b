// Searches over the index set built from the published data: one query of each kind, checked
// against rows known from the published files.
#include <gtest/gtest.h>

#include <memory>

#include "lookup/lookup_query.h"
#include "lookup/lookup_texts.h"
#include "lookup/yubin_grid.h"
#include "support/index_fixture.h"
#include "support/real_data.h"
#include "support/recording_sink.h"

namespace pomaret::test {
namespace {

class RealDataLookup : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    if (!UnzipRealData(dir_->path(), why_)) return;
    built_ = BuildIndexSetFromFolder(dir_->path());
    if (!built_) why_ = "the builder did not complete";
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    if (!built_) GTEST_SKIP() << "skipped: " << why_;
    PointSettingsAt(registry, dir_->path());
    grid = std::make_unique<TYubinGrid>(registry, sink, measure);
  }
  void Run(const std::string& data) {
    grid->SetSakuinData(Utf8ToCp932(data));
    grid->Sub_SakuinSyori();
  }
  std::vector<std::string> Row(int r) const {
    std::vector<std::string> out;
    for (int c = 0; c < 5; ++c) out.push_back(Cp932ToUtf8(grid->Cells(c, r)));
    return out;
  }

  static TempDir* dir_;
  static std::string why_;
  static bool built_;
  MemoryRegistryFactory registry;
  RecordingSink sink;
  FixedWidthMeasure measure;
  std::unique_ptr<TYubinGrid> grid;
};

TempDir* RealDataLookup::dir_ = nullptr;
std::string RealDataLookup::why_;
bool RealDataLookup::built_ = false;

TEST_F(RealDataLookup, AnswersEachKindOfQuery) {
  Run("");
  EXPECT_EQ(grid->ResultCount(), 47);
  EXPECT_EQ(Row(13)[1], "東京都");

  Run("1000005");
  ASSERT_EQ(grid->ResultCount(), 1);
  EXPECT_EQ(Row(1), (std::vector<std::string>{"100-0005", "東京都", "千代田区",
                                              "丸の内（次のビルを除く）", ""}));

  Run("100");
  EXPECT_GT(grid->ResultCount(), 100);
  EXPECT_EQ(grid->ErrMessege(), "");

  Run("東京都千代田区千代田1-1");
  EXPECT_EQ(Row(1), (std::vector<std::string>{"100-0001", "東京都", "千代田区", "千代田", ""}));

  grid->SetSakuinData("");
  grid->SetSakuinBango("");
  grid->SetSakuinTodoufuken("");
  grid->SetSakuinKobetu("");
  grid->SetSakuinSichoson(Utf8ToCp932("中央区"));
  grid->Sub_SakuinSyori();
  EXPECT_EQ(grid->ErrMessege(), lookup_text::kOver1500);
  EXPECT_EQ(Row(1)[1], "北海道");
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(RealDataLookup, AddressesAsPeopleWriteThemFindTheirTownArea) {
  struct Case {
    const char* text;
    const char* code;  // of the first row
    const char* city;
    const char* place;
  };
  const Case cases[] = {
      {"東京都町田市原町田六丁目12番1号", "194-0013", "町田市", "原町田"},
      {"三重県四日市市諏訪町1-2", "510-0085", "四日市市", "諏訪町"},
      {"石川県野々市市本町", "921-8815", "野々市市", "本町"},
      {"広島県尾道市土堂一丁目", "722-0032", "尾道市", "土堂"},
      {"北海道余市郡仁木町大江", "048-2331", "余市郡仁木町", "大江"},
      {"和歌山県串本町大字串本", "649-3503", "東牟婁郡串本町", "串本"},
      {"大阪府大阪市西区南堀江一丁目2番3号", "550-0015", "大阪市西区", "南堀江"},
      {"京都府木津川市木津池田", "619-0214", "木津川市", "木津"},
      {"東京都中央区八丁堀三丁目", "104-0032", "中央区", "八丁堀"},
      {"しんじゅく", "374-0026", "", "ｼﾝｼﾞｭｸ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Run(c.text);
    EXPECT_EQ(Row(1)[0], c.code);
    EXPECT_EQ(Cp932ToUtf8(grid->SakuinSichoson()), c.city);
    EXPECT_EQ(Cp932ToUtf8(grid->SakuinKobetu()), c.place);
  }
}

TEST_F(RealDataLookup, AddressesLeaveOutTheNotesOfThePublishedNames) {
  const struct {
    const char* code;
    std::vector<std::string> places;  // each row's place as an address writes it
  } cases[] = {
      {"1000000", {""}},
      {"1000005", {"丸の内"}},
      {"0600001", {"北一条西"}},
      {"9806101", {"中央アエル　１階"}},
      {"1706045", {"東池袋サンシャイン６０　４５階"}},
      {"4010320", {""}},  // 鳴沢村一円
      // A note over two lines, in whatever order the code index lists them.
      {"6048036", {"石橋町", "石橋町"}},
  };
  for (const auto& c : cases) {
    Run(c.code);
    std::vector<std::string> places;
    for (int r = 1; r <= grid->ResultCount(); ++r) {
      places.push_back(Cp932ToUtf8(grid->PlaceWithoutNotes(r)));
    }
    EXPECT_EQ(places, c.places) << c.code;
  }
  // Found by the words of its second line alone, the row still names its town.
  grid->SetSakuinData("");
  grid->SetSakuinBango("");
  grid->SetSakuinTodoufuken(Utf8ToCp932("京都府"));
  grid->SetSakuinSichoson(Utf8ToCp932("京都市中京区"));
  grid->SetSakuinKobetu(Utf8ToCp932("京極東入"));
  grid->Sub_SakuinSyori();
  int found = 0;
  for (int r = 1; r <= grid->ResultCount(); ++r) {
    if (Cp932ToUtf8(grid->Cells(3, r)) != "京極東入、寺町通三条下る、寺町通三条上る）") continue;
    ++found;
    EXPECT_EQ(Cp932ToUtf8(grid->PlaceWithoutNotes(r)), "石橋町");
  }
  EXPECT_EQ(found, 1);
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(RealDataLookup, CodesAsTypedAndNamesAsPrintedFindWhatTheUserMeant) {
  struct Case {
    const char* text;
    const char* code;    // of the first row
    const char* office;  // in every row's office name; empty for town areas
  };
  const Case cases[] = {
      {"〒100-0005", "100-0005", ""},
      {"１０００００５", "100-0005", ""},
      {"１００－０００５", "100-0005", ""},
      {"東京都千代田区霞ヶ関1-1", "100-0013", ""},
      {"北海道札幌市中央区北1条西2丁目", "060-0001", ""},
      {"ｼﾝｼﾞｭｸｸﾔｸｼｮ", "160-8485", "新宿区役所"},
      {"トヨタ自動車株式会社", "059-1393", "トヨタ自動車"},
      {"株式会社大丸松坂屋", "460-8430", "大丸松坂屋"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LookupQuery::DroppedText(Utf8ToCp932(c.text)).ApplyTo(*grid);
    grid->Sub_SakuinSyori();
    ASSERT_GT(grid->ResultCount(), 0);
    EXPECT_EQ(Row(1)[0], c.code);
    for (int r = 1; r <= grid->ResultCount(); ++r) {
      EXPECT_NE(Row(r)[4].find(c.office), std::string::npos) << Row(r)[4];
    }
  }
  EXPECT_TRUE(sink.messages.empty());
}

}  // namespace
}  // namespace pomaret::test
