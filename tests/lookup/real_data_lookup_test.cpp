// Searches over the index set built from the published data: one query of each kind, checked
// against rows known from the published files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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
      {"広島県尾道市土堂一丁目", "722-0035", "尾道市", "土堂"},
      {"北海道余市郡仁木町大江", "048-2331", "余市郡仁木町", "大江"},
      {"和歌山県串本町大字串本", "649-3503", "東牟婁郡串本町", "串本"},
      {"大阪府大阪市西区南堀江一丁目2番3号", "550-0015", "大阪市西区", "南堀江"},
      {"京都府木津川市木津池田", "619-0214", "木津川市", "木津"},
      {"東京都中央区八丁堀三丁目", "104-0032", "中央区", "八丁堀"},
      {"しんじゅく", "160-0022", "", "ｼﾝｼﾞｭｸ"},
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
      {"トヨタ自動車株式会社", "471-8571", "トヨタ自動車"},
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

TEST_F(RealDataLookup, TheWholeAddressDecidesTheFirstRow) {
  struct Case {
    const char* text;
    const char* code;  // of the first row
  };
  const Case cases[] = {
      {"東京都台東区浅草２丁目３番１号", "111-0032"},
      {"東京都品川区大崎1-11-2", "141-0032"},
      {"高知県高知市本町5-1-45", "780-0870"},
      {"北海道札幌市中央区北1条西25丁目", "064-0821"},
      {"東京都豊島区東池袋3-1-1 サンシャイン60 45階", "170-6045"},
      {"東京都港区六本木6-10-1 六本木ヒルズ森タワー 20F", "106-6120"},
      {"北海道苫小牧市一本松町5番地", "059-1375"},
      {"京都府京都市中京区烏丸通御池下る虎屋町566-1", "604-8171"},
      {"京都市下京区烏丸通七条下る東塩小路町721-1", "600-8216"},
      {"〒100-0005 東京都千代田区丸の内1-9-1", "100-0005"},
      {"沖縄県宮古島市平良字西里1140", "906-0012"},
      {"福島県いわき市平字梅本２１", "970-8026"},
      {"静岡県浜松市中区元城町103-2", "430-0946"},
      {"東京都\t千代田区\t丸の内", "100-0005"},
      {"株式会社三菱UFJ銀行", "100-8388"},
      {"トヨタ自動車株式会社", "471-8571"},
      // Notes and building names longer than the index's name field, read whole.
      {"愛知県名古屋市中村区名駅1-3-4", "453-0002"},
      {"東京都渋谷区桜丘町1-1渋谷サクラステージSHIBUYAサイドSHIBUYAタワー7階", "150-6207"},
      // A town's note is no misspelt name: the place after the town is the note's.
      {"愛知県豊橋市大岩町北山6番地", "441-3146"},
      {"兵庫県宝塚市切畑長尾山19-64", "669-1241"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LookupQuery::FreeText(Utf8ToCp932(c.text)).ApplyTo(*grid);
    grid->Sub_SakuinSyori();
    ASSERT_GT(grid->ResultCount(), 0);
    EXPECT_EQ(Row(1)[0], c.code);
  }
  // Readings: the municipality read so first.
  const std::pair<const char*, const char*> readings[] = {
      {"しんじゅく", "新宿区"}, {"しぶや", "渋谷区"}, {"おたる", "小樽市"}};
  for (const auto& [text, city] : readings) {
    Run(text);
    EXPECT_EQ(Row(1)[2], city) << text;
  }
  // Half-width letters find what the data's full-width ones find.
  Run("ＮＨＫ");
  const std::vector<std::string> fullWidth = Row(1);
  Run("NHK");
  EXPECT_EQ(Row(1), fullWidth);
  // What the grid understood: how the first row was chosen, and a letterhead's code the address
  // overrules.
  const std::pair<const char*, MatchKind> kinds[] = {
      {"北海道札幌市中央区北1条西25丁目", MatchKind::TownByNote},
      {"京都府木津川市木津池田", MatchKind::ShortenedTown},
      {"トヨタ自動車株式会社", MatchKind::Office},
      {"しんじゅく", MatchKind::Reading},
      {"東京都千代田区", MatchKind::MunicipalityOnly},
  };
  for (const auto& [text, kind] : kinds) {
    Run(text);
    EXPECT_EQ(grid->Resolution().kind, kind) << text;
  }
  Run("〒100-0005東京都千代田区丸の内1-9-1");
  EXPECT_FALSE(grid->Resolution().codeDisagrees);
  EXPECT_EQ(Cp932ToUtf8(grid->Resolution().rest), "1-9-1");
  Run("〒100-0001東京都千代田区丸の内1-9-1");
  EXPECT_EQ(Row(1)[0], "100-0005");
  EXPECT_TRUE(grid->Resolution().codeDisagrees);
  // Notes that decide by the way the address is written, and codes of any length before it,
  // with the kind and the good rows the answer owns to.
  struct Decided {
    const char* text;
    const char* code;
    MatchKind kind;
    int goodRows;
    bool codeDisagrees;
  };
  const Decided decided[] = {
      {"新潟県新潟市江南区長潟1234番地", "950-0932", MatchKind::TownByNote, 1, false},
      {"新潟県新潟市江南区長潟1丁目2-3", "950-0147", MatchKind::TownByNote, 1, false},
      {"新潟県新潟市江南区長潟1-2-3", "950-0147", MatchKind::ExactTown, 2, false},
      {"東京都新宿区西早稲田2-3-1", "169-0051", MatchKind::ExactTown, 1, false},
      {"山梨県北都留郡小菅村700番地", "409-0211", MatchKind::TownByNote, 1, false},
      {"〒530 大阪府大阪市北区梅田1-1-3", "530-0001", MatchKind::ExactTown, 1, false},
      {"530-0002 大阪府大阪市北区梅田1-1-3", "530-0001", MatchKind::ExactTown, 1, true},
      {"５３００００１　大阪府大阪市北区梅田1-1-3", "530-0001", MatchKind::ExactTown, 1, false},
      // An inner 字 the data writes without, before a part whose digit the data keeps.
      {"北海道旭川市西神楽南字１条12", "071-0171", MatchKind::ShortenedTown, 1, false},
      {"山形県鶴岡市大字大山12", "997-1121", MatchKind::ExactTown, 1, false},
  };
  for (const Decided& d : decided) {
    SCOPED_TRACE(d.text);
    Run(d.text);
    ASSERT_GT(grid->ResultCount(), 0);
    EXPECT_EQ(Row(1)[0], d.code);
    EXPECT_EQ(grid->Resolution().kind, d.kind);
    EXPECT_EQ(grid->Resolution().goodRows, d.goodRows);
    EXPECT_EQ(grid->Resolution().codeDisagrees, d.codeDisagrees);
  }
  // A building by another name finds its floor; one the rows do not list leaves its town's row,
  // and the answer says so.
  Run("愛知県名古屋市中村区名駅3-28-12 大名古屋ビルディング 15階");
  EXPECT_EQ(Row(1)[0], "450-6415");
  EXPECT_FALSE(grid->Resolution().buildingNotFound);
  Run("東京都豊島区東池袋3-1-1 池袋ビル5階");
  EXPECT_EQ(Row(1)[0], "170-0013");
  EXPECT_TRUE(grid->Resolution().buildingNotFound);
  // A text that is only a code is searched by the code.
  Run("530-0002");
  EXPECT_EQ(grid->Resolution().kind, MatchKind::Code);
  EXPECT_EQ(Row(1)[0], "530-0002");
  // A tab between the parts lists the municipality's town areas.
  Run("東京都\t千代田区");
  EXPECT_EQ(Row(1)[2], "千代田区");
  EXPECT_TRUE(sink.messages.empty());
}

// An office named before its address or after its block numbers answers with its own code, and
// says what was read; a name no office of the municipality holds leaves the town and says so.
TEST_F(RealDataLookup, OfficesNamedBesideTheAddressAnswerWithTheirCode) {
  struct Case {
    const char* text;
    const char* code;  // of the first row
    MatchKind kind;
    const char* readAs;
  };
  const Case cases[] = {
      {"群馬県庁 群馬県前橋市大手町1-1-1", "371-8570", MatchKind::OfficeNamed,
       "「群馬県庁」を「群馬県庁」として検索"},
      {"日本放送協会 仙台放送局 宮城県仙台市青葉区本町2-20-1", "980-8435", MatchKind::OfficeNamed,
       "「日本放送協会仙台放送局」を「日本放送協会　仙台放送局」として検索"},
      {"秋田県秋田市手形学園町1-1 秋田大学", "010-8502", MatchKind::OfficeNamed,
       "「秋田大学」を「国立大学法人　秋田大学」として検索"},
      {"秋田大学 秋田市手形学園町1-1", "010-8502", MatchKind::OfficeNamed,
       "「秋田大学」を「国立大学法人　秋田大学」として検索"},
      {"株式会社どこにもない商事 群馬県前橋市大手町1-1-1", "371-0026", MatchKind::ExactTown,
       "「株式会社どこにもない商事」に当たる事業所なし"},
      // The whole name where the town would be, and a building no office bears: as before.
      {"秋田県秋田市国立大学法人　秋田大学", "010-8502", MatchKind::Office, ""},
      {"秋田県秋田市手形学園町1-1 学園ビル3F", "010-0852", MatchKind::ExactTown, ""},
      // A building a town's note names, though it holds an office's name (高島屋).
      {"東京都中央区日本橋1-1日本橋高島屋三井ビルディング1階", "103-6101", MatchKind::TownByNote,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Run(c.text);
    ASSERT_GT(grid->ResultCount(), 0);
    EXPECT_EQ(Row(1)[0], c.code);
    EXPECT_EQ(grid->Resolution().kind, c.kind);
    EXPECT_EQ(Cp932ToUtf8(grid->Resolution().readAs), c.readAs);
    EXPECT_EQ(grid->Resolution().goodRows, 1);
  }
  EXPECT_TRUE(sink.messages.empty());
}

// What the searches listed before the rows were ordered for the whole address, by row count and
// a digest of the sorted rows: ordering may move rows, never add or drop one.
TEST_F(RealDataLookup, OrderingKeepsTheRowsOfEachSearch) {
  struct Case {
    const char* text;
    int rows;
    std::uint64_t digest;  // FNV-1a of the rows as find prints them, sorted, joined by newlines
  };
  const Case cases[] = {
      {"東京都台東区浅草２丁目３番１号", 9, 0x6782ff2f6873de9du},
      {"東京都品川区大崎1-11-2", 36, 0x18a6d4baab8493f7u},
      {"高知県高知市本町5-1-45", 6, 0xa7733dc6f69c2d4au},
      {"北海道札幌市中央区北1条西25丁目", 2, 0x23ac78035960d903u},
      {"東京都豊島区東池袋3-1-1 サンシャイン60 45階", 63, 0x2193e877d4e3ef5bu},
      {"東京都港区六本木6-10-1 六本木ヒルズ森タワー 20F", 147, 0xc9333ec0d029890du},
      {"北海道苫小牧市一本松町5番地", 2, 0x4008494b083fd811u},
      {"トヨタ自動車株式会社", 12, 0x4680bebc90db48c9u},
      {"株式会社大丸松坂屋", 4, 0x0fb1a2e7034457d4u},
      {"しんじゅく", 14, 0x630aceed01e79f24u},
      {"おたる", 11, 0x183b17336e41cb05u},
      {"しぶや", 60, 0x3816da8a93515da4u},
      {"ｼﾝｼﾞｭｸｸﾔｸｼｮ", 3, 0x243cb13081f1b267u},
      {"東京都町田市原町田六丁目12番1号", 1, 0x143e96385503fd5cu},
      {"大阪府大阪市西区南堀江一丁目2番3号", 1, 0x2bcbcb0717092775u},
      {"京都府木津川市木津池田", 7, 0x6692309bf6596bb0u},
      {"東京都中央区八丁堀三丁目", 1, 0x8a68bfa82bfd68a9u},
      {"東京都千代田区霞ヶ関1-1", 39, 0x3b4e9ecced81619bu},
      {"北海道余市郡仁木町大江", 2, 0xcba301b038baeeebu},
      {"和歌山県串本町大字串本", 3, 0xfb84667c67889f18u},
      {"本町", 352, 0xf88ecab432e431dau},
      {"千代田", 68, 0x040a34cc7557638bu},
      {"中央区", 1500, 0x372c79712358a9a9u},
      {"東京都", 62, 0x6b51fa650f361205u},
      {"あいの里", 5, 0x76032b4af51b1fa8u},
      {"札幌市北区あいの里", 6, 0xf54bd1f6e298ef58u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LookupQuery::DroppedText(Utf8ToCp932(c.text)).ApplyTo(*grid);
    grid->Sub_SakuinSyori();
    std::vector<std::string> lines;
    for (int r = 1; r <= grid->ResultCount(); ++r) {
      std::string line;
      for (int col = 0; col < 5; ++col) (line += col ? "\t" : "") += Row(r)[col];
      lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::uint64_t digest = 0xcbf29ce484222325u;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      for (const char ch : (i ? "\n" : "") + lines[i]) {
        digest = (digest ^ static_cast<unsigned char>(ch)) * 0x100000001b3u;
      }
    }
    EXPECT_EQ(static_cast<int>(lines.size()), c.rows);
    EXPECT_EQ(digest, c.digest);
  }
}

TEST_F(RealDataLookup, GoneMunicipalitiesAndVariantsAreReadOnlyWhereTheTextFindsNothing) {
  const struct Case {
    const char* text;
    const char* code;
    MatchKind kind;
    bool saysWhatItRead;
  } cases[] = {
      {"埼玉県与野市本町東1-2", "338-0003", MatchKind::OldMunicipality, true},
      {"鹿児島県国分市中央1-1", "899-4332", MatchKind::OldMunicipality, true},
      {"福島県原町市本町1-1", "975-0008", MatchKind::OldMunicipality, true},
      {"静岡県濱松市中区元城町103-2", "430-0946", MatchKind::Variant, true},
      {"東京都千代田区丸之内1-1", "100-0005", MatchKind::Variant, true},
      // 三国町 is gone, and 坂井市's town is named after it: found as typed, and sure.
      {"三国町油屋5", "913-0022", MatchKind::ExactTown, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Run(c.text);
    ASSERT_GE(grid->ResultCount(), 1);
    EXPECT_EQ(Row(1)[0], c.code);
    EXPECT_EQ(grid->Resolution().kind, c.kind);
    EXPECT_EQ(grid->Resolution().readAs.empty(), !c.saysWhatItRead);
    EXPECT_EQ(grid->ErrMessege(), "");
  }
}

TEST_F(RealDataLookup, AMistypedNameAndAWardWithoutItsCitySayHowTheyWereRead) {
  const struct Case {
    const char* text;
    const char* code;
    MatchKind kind;
    int goodRows;
  } cases[] = {
      // A town of the whole length, not a building of the shortened name.
      {"港区六本本6-10-1", "106-0032", MatchKind::Corrected, 1},
      {"千代田区永田長1-7-1", "100-0014", MatchKind::Corrected, 1},
      {"神奈川県横浜市港北区網島東1-1", "223-0052", MatchKind::Corrected, 1},
      {"茨城県つくば竹園1-1", "305-0032", MatchKind::Corrected, 1},
      {"中区丸の内1-1", "460-0002", MatchKind::WardAlone, 1},
      {"西区南堀江1-2-3", "550-0015", MatchKind::WardAlone, 1},
      // Both places the address fits are good rows.
      {"中央区日本橋1-1", "542-0073", MatchKind::ExactTown, 2},
      // Two towns as near (大井, 大崎): the rows of both, neither sure.
      {"東京都品川区大沢1-1", "140-0014", MatchKind::Corrected, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Run(c.text);
    ASSERT_GE(grid->ResultCount(), 1);
    EXPECT_EQ(Row(1)[0], c.code);
    EXPECT_EQ(grid->Resolution().kind, c.kind);
    EXPECT_EQ(grid->Resolution().goodRows, c.goodRows);
    EXPECT_FALSE(grid->Resolution().readAs.empty());
  }
}

}  // namespace
}  // namespace pomaret::test
