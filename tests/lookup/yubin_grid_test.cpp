// The grid over small index sets built by the builder: the choice of search, every search's rows
// and messages, the limits, the grid's shape, and sets that are missing or damaged.
#include "lookup/yubin_grid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "index/file_names.h"
#include "index/reader_texts.h"
#include "lookup/lookup_texts.h"
#include "support/index_fixture.h"
#include "support/recording_sink.h"

namespace pomaret::test {
namespace {

namespace t = lookup_text;
using Rows = std::vector<std::vector<std::string>>;

// Prefecture codes run from 01 without a gap, as the lookup needs them.
std::vector<TownArea> SmallTowns() {
  // Seven town areas in three prefectures, two municipalities of them in 東京都, so that a substring
  // such as 京都 or 中央区 matches across prefectures. The catch-all readings are sixteen bytes, longer
  // than the stored ten, which the last area case relies on.
  return {
      {"01101", "0600000", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ", "ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ", "北海道", "札幌市中央区",
       "以下に掲載がない場合"},
      {"01101", "0600042", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ", "ｵｵﾄﾞｵﾘﾆｼ", "北海道", "札幌市中央区",
       "大通西"},
      {"02101", "1000000", "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", "ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ", "東京都", "千代田区",
       "以下に掲載がない場合"},
      {"02101", "1000005", "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", "ﾏﾙﾉｳﾁ", "東京都", "千代田区", "丸の内"},
      {"02102", "1040061", "ﾄｳｷｮｳﾄ", "ﾁｭｳｵｳｸ", "ｷﾞﾝｻﾞ", "東京都", "中央区", "銀座"},
      {"02102", "1030027", "ﾄｳｷｮｳﾄ", "ﾁｭｳｵｳｸ", "ﾆﾎﾝﾊﾞｼ", "東京都", "中央区", "日本橋"},
      {"03101", "6038001", "ｷｮｳﾄﾌ", "ｷｮｳﾄｼｷﾀｸ", "ｶﾐｶﾞﾓ", "京都府", "京都市北区", "上賀茂"},
  };
}

std::vector<Office> SmallOffices() {
  // Two offices whose codes sort between the town codes: 1008002 shows up under the prefix 100,
  // 1048001 next to 銀座's 1040061. An office row's town column is its place followed by its number.
  return {{"02102", "ｷﾞﾝｻﾞｼｮｳｼﾞ", "株式会社銀座商事", "銀座", "１－２－３", "1048001"},
          {"02101", "ﾏﾙﾉｳﾁﾃﾞﾝｷ", "丸の内電気株式会社", "丸の内", "１", "1008002"}};
}

// A query as the command line and the window hand it over; UTF-8 here.
struct Query {
  // Each field is handed to one of the grid's five query setters by Run. A field left empty stays
  // empty, so a designated initializer names just the parts a case types.
  std::string data = {}, code = {}, pref = {}, city = {}, place = {};
};

// The small set is built once for the whole suite and shared. Each test calls Open or OpenSmall
// before Run, and every Open replaces the grid with a fresh one that reads its settings from the
// registry.
class GridTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    small_ = new TempDir;
    // ASSERT_TRUE in a static set-up only returns from it; on failure the tests then run against a
    // directory without a set.
    ASSERT_TRUE(BuildIndexSet(small_->path(), SmallTowns(), SmallOffices()));
  }
  static void TearDownTestSuite() {
    delete small_;
    small_ = nullptr;
  }

  TYubinGrid& Open(const std::string& dir, bool checkSetShape = true) {
    PointSettingsAt(registry, dir);
    // checkSetShape is passed on to the grid's constructor; the walk test passes false to open a
    // set whose municipality file is not a whole number of records.
    grid =
        std::make_unique<TYubinGrid>(registry, sink, measure, FileSystem::Default(), checkSetShape);
    return *grid;
  }
  TYubinGrid& OpenSmall() { return Open(small_->path()); }

  // All five fields are set on every call, converted to code page 932 as the grid expects, so
  // nothing typed for an earlier query carries over into this one.
  void Run(const Query& q) {
    grid->SetSakuinData(Utf8ToCp932(q.data));
    grid->SetSakuinBango(Utf8ToCp932(q.code));
    grid->SetSakuinTodoufuken(Utf8ToCp932(q.pref));
    grid->SetSakuinSichoson(Utf8ToCp932(q.city));
    grid->SetSakuinKobetu(Utf8ToCp932(q.place));
    grid->Sub_SakuinSyori();
  }
  // The data rows, UTF-8.
  Rows DataRows() const {
    Rows rows;
    // Row 0 is the header, so data rows run from 1 to ResultCount, each five cells wide.
    for (int r = 1; r <= grid->ResultCount(); ++r) {
      rows.emplace_back();
      for (int c = 0; c < 5; ++c) rows.back().push_back(Cp932ToUtf8(grid->Cells(c, r)));
    }
    return rows;
  }
  std::vector<std::string> Column(int col) const {
    std::vector<std::string> out;
    for (const auto& row : DataRows()) out.push_back(row[col]);
    return out;
  }
  std::string Message() const { return Cp932ToUtf8(grid->ErrMessege()); }
  // An empty answer still keeps a single blank data row below the header: RowCount 2, ResultCount
  // 0. The message is compared byte for byte with the text as stored.
  void ExpectNoResult(const std::string& message) const {
    EXPECT_EQ(grid->ErrMessege(), message);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->ResultCount(), 0);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(grid->Cells(c, 1), "");
  }

  static TempDir* small_;
  MemoryRegistryFactory registry;
  RecordingSink sink;
  FixedWidthMeasure measure;
  std::unique_ptr<TYubinGrid> grid;
};

// The definition that the static member declared in the fixture needs, since it is not inline.
TempDir* GridTest::small_ = nullptr;

TEST_F(GridTest, EmptyQueryListsThePrefecturesInCodeOrder) {
  OpenSmall();
  Run({});
  EXPECT_EQ(grid->ErrMessege(), "");
  // Header row plus three prefectures, in the code order 01, 02, 03; only the name column is
  // filled.
  EXPECT_EQ(grid->RowCount(), 4);
  EXPECT_EQ(grid->ColCount(), 5);
  EXPECT_EQ(grid->FixedRows, 1);
  EXPECT_EQ(grid->FixedCols, 0);
  EXPECT_EQ(
      DataRows(),
      (Rows{{"", "北海道", "", "", ""}, {"", "東京都", "", "", ""}, {"", "京都府", "", "", ""}}));
  EXPECT_EQ(Cp932ToUtf8(grid->Cells(0, 0)), "郵便番号");
  EXPECT_EQ(Cp932ToUtf8(grid->Cells(4, 0)), "事業所名");
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(GridTest, CodeSearchListsEveryEntryWhoseCodeBeginsWithTheDigits) {
  OpenSmall();
  struct Case {
    const char* code;
    std::vector<std::string> codes;
    std::string message;
    const char* codeAfter;
  };
  const std::string none = t::kNoCode;
  // A hyphen in the fourth place is dropped, so 100-0005 is stored back as 1000005, while
  // 10-0-0005 stays as typed and finds nothing. "-" alone lists all nine entries (seven towns and
  // two offices) in code order and empties the field.
  const Case cases[] = {
      {"1000005", {"100-0005"}, "", "1000005"},
      {"100", {"100-0000", "100-0005", "100-8002"}, "", "100"},
      {"100-0005", {"100-0005"}, "", "1000005"},
      {"10-0-0005", {}, none, "100-0005"},
      {"10000050", {}, none, "10000050"},
      {"9999999", {}, none, "9999999"},
      {"0000000", {}, none, "0000000"},
      {"-",
       {"060-0000", "060-0042", "100-0000", "100-0005", "100-8002", "103-0027", "104-0061",
        "104-8001", "603-8001"},
       "",
       ""},
  };
  // One grid answers every case in turn, so each case also shows that the previous answer leaves
  // nothing behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Run({.code = c.code});
    EXPECT_EQ(Column(0), c.codes);
    EXPECT_EQ(grid->ErrMessege(), c.message);
    EXPECT_EQ(grid->SakuinBango(), c.codeAfter);
    if (c.codes.empty()) ExpectNoResult(c.message);
  }
}

TEST_F(GridTest, EntryRowsShowTownAreasAndOfficesWithTheirAddress) {
  OpenSmall();
  Run({.code = "100"});
  EXPECT_EQ(DataRows(),
            (Rows{{"100-0000", "東京都", "千代田区", "以下に掲載がない場合", ""},
                  {"100-0005", "東京都", "千代田区", "丸の内", ""},
                  {"100-8002", "東京都", "千代田区", "丸の内１", "丸の内電気株式会社"}}));
}

TEST_F(GridTest, FreeTextIsACodeWhenItsFirstEightBytesAreAndNoAddressFollows) {
  OpenSmall();
  // 100-0005 fills the first eight bytes and the trailing 1 is no address, so this is a code
  // search: the field holds 1000005 and no prefecture is set.
  Run({.data = "100-00051"});
  EXPECT_EQ(Column(0), std::vector<std::string>{"100-0005"});
  EXPECT_EQ(grid->SakuinBango(), "1000005");
  EXPECT_EQ(grid->SakuinTodoufuken(), "");

  // A code before an address is a letterhead's: the address is searched, and it decides.
  Run({.data = "100-0005東京都中央区"});
  // 1000005 lies in 千代田区, not 中央区, so the rows are 中央区's and the disagreement is flagged; the code
  // field keeps the typed text.
  EXPECT_EQ(Column(0), (std::vector<std::string>{"103-0027", "104-0061", "104-8001"}));
  EXPECT_EQ(grid->SakuinBango(), "100-0005");
  EXPECT_EQ(Cp932ToUtf8(grid->SakuinTodoufuken()), "東京都");
  EXPECT_TRUE(grid->Resolution().codeDisagrees);
  // Here the code and 銀座 agree, and the code field is written back with its hyphen.
  Run({.data = "1040061銀座"});
  EXPECT_EQ(Column(0).front(), "104-0061");
  EXPECT_EQ(grid->SakuinBango(), "104-0061");
  EXPECT_FALSE(grid->Resolution().codeDisagrees);

  // The text is split into the three parts and the rest 1-2 is dropped, leaving 銀座's town row and
  // the office at 104-8001.
  Run({.data = "東京都中央区銀座1-2"});
  EXPECT_EQ(Column(0), (std::vector<std::string>{"104-0061", "104-8001"}));
  EXPECT_EQ(Cp932ToUtf8(grid->SakuinTodoufuken()), "東京都");
  EXPECT_EQ(Cp932ToUtf8(grid->SakuinSichoson()), "中央区");
  EXPECT_EQ(Cp932ToUtf8(grid->SakuinKobetu()), "銀座");

  // With the free text gone, the parts it left stand as the query.
  grid->SetSakuinData("");
  grid->SetSakuinBango("");
  grid->Sub_SakuinSyori();
  EXPECT_EQ(Column(0), (std::vector<std::string>{"104-0061", "104-8001"}));
}

TEST_F(GridTest, AreaSearchesMatchPartsAsByteSubstrings) {
  OpenSmall();
  struct Case {
    Query q;
    Rows rows;
  };
  const Case cases[] = {
      {{.pref = "京都"},
       {{"", "東京都", "千代田区", "", ""},
        {"", "東京都", "中央区", "", ""},
        {"", "京都府", "京都市北区", "", ""}}},
      {{.pref = "ﾄｳｷｮｳ"}, {{"", "東京都", "千代田区", "", ""}, {"", "東京都", "中央区", "", ""}}},
      {{.city = "中央区"},
       {{"060-0000", "北海道", "札幌市中央区", "以下に掲載がない場合", ""},
        {"060-0042", "北海道", "札幌市中央区", "大通西", ""},
        {"103-0027", "東京都", "中央区", "日本橋", ""},
        {"104-0061", "東京都", "中央区", "銀座", ""},
        {"104-8001", "東京都", "中央区", "銀座１－２－３", "株式会社銀座商事"}}},
      {{.pref = "ﾎｯｶｲ", .city = "ﾁｭｳｵｳ"},
       {{"060-0000", "北海道", "札幌市中央区", "以下に掲載がない場合", ""},
        {"060-0042", "北海道", "札幌市中央区", "大通西", ""}}},
      {{.city = "千代田区", .place = "ﾏﾙﾉ"},
       {{"100-0005", "東京都", "千代田区", "丸の内", ""},
        {"100-8002", "東京都", "千代田区", "丸の内１", "丸の内電気株式会社"}}},
      // Reading index by the start of the reading.
      {{.place = "ﾏﾙﾉｳﾁ"},
       {{"100-0005", "東京都", "千代田区", "丸の内", ""},
        {"100-8002", "東京都", "千代田区", "丸の内１", "丸の内電気株式会社"}}},
      // Name index: the office's key lacks the company word, the name itself keeps it.
      {{.place = "銀座"},
       {{"104-0061", "東京都", "中央区", "銀座", ""},
        {"104-8001", "東京都", "中央区", "銀座１－２－３", "株式会社銀座商事"}}},
      {{.place = "上"}, {{"603-8001", "京都府", "京都市北区", "上賀茂", ""}}},
      {{.pref = "京都府", .place = "銀座"}, {}},
      // Listing nothing as typed, an office name is searched without its legal-entity words.
      {{.place = "株式会社銀座"},
       {{"104-0061", "東京都", "中央区", "銀座", ""},
        {"104-8001", "東京都", "中央区", "銀座１－２－３", "株式会社銀座商事"}}},
      {{.city = "横浜市"}, {}},
      {{.pref = "沖縄"}, {}},
      // A reading longer than the stored ten bytes never matches a stored reading.
      {{.city = "中央区", .place = "ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ"}, {}},
  };
  // Every case runs on the same grid. None of them should send anything to the sink, which is
  // checked once after the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.q.pref + "/" + c.q.city + "/" + c.q.place);
    Run(c.q);
    EXPECT_EQ(DataRows(), c.rows);
    if (c.rows.empty())
      ExpectNoResult(t::kNoMatch);
    else
      EXPECT_EQ(grid->ErrMessege(), "");
  }
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(GridTest, ColumnsWidenOnlyForTextsThatDoNotFit) {
  OpenSmall();
  Run({.city = "中央区"});
  // Each width is the text's measured width plus 5. The header 郵便番号 is already wider than
  // 104-8001, so column 0 keeps its header's width.
  const auto header = [&](int col) { return grid->Canvas.TextWidth(grid->Cells(col, 0)) + 5; };
  EXPECT_EQ(grid->ColWidths(0), header(0));  // "104-8001" fits under its header
  EXPECT_EQ(grid->ColWidths(3), grid->Canvas.TextWidth(Utf8ToCp932("以下に掲載がない場合")) + 5);
  EXPECT_EQ(grid->ColWidths(4), grid->Canvas.TextWidth(Utf8ToCp932("株式会社銀座商事")) + 5);
  EXPECT_EQ(grid->RowHeights(1), grid->Canvas.TextHeight("x") + 3);

  // The next refresh shrinks every column back to its header.
  Run({});
  for (int col = 0; col < 5; ++col) EXPECT_EQ(grid->ColWidths(col), header(col)) << col;
}

TEST_F(GridTest, LimitsStopAtTheirRowCount) {
  TempDir dir;
  std::vector<TownArea> towns;
  // 1600 entries with the codes 1000000 to 1001599, each one past the code limit and past the area
  // limit.
  for (int i = 0; i < 1600; ++i) {
    const std::string postal = std::to_string(1000000 + i);
    towns.push_back({"01101", postal, "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼ", "ｱ", "北海道", "札幌市", "町"});
  }
  ASSERT_TRUE(BuildIndexSet(dir.path(), towns));
  Open(dir.path());
  Run({.code = "1"});
  EXPECT_EQ(grid->ErrMessege(), t::kOver1000);
  EXPECT_EQ(grid->ResultCount(), 1000);
  EXPECT_EQ(grid->RowCount(), 1001);
  // The 1000th row holds 1000000 + 999, so the listing is cut in code order.
  EXPECT_EQ(grid->Cells(0, 1000), "100-0999");
  for (const Query& q : {Query{.city = "札幌"}, Query{.place = "ｱ"}, Query{.place = "町"},
                         Query{.city = "札幌", .place = "町"}}) {
    Run(q);
    EXPECT_EQ(grid->ErrMessege(), t::kOver1500);
    EXPECT_EQ(grid->RowCount(), 1501);
  }
}

TEST_F(GridTest, PrefectureListingStopsAtOneHundred) {
  TempDir dir;
  // Every file of the set starts out empty and only the prefecture file gets records, 101 of them
  // numbered 1 to 101.
  for (const char* name : files::kIndexSet) WriteFile(dir.File(name), "");
  std::vector<Todoufuken_Rec> prefs;
  for (std::uint32_t i = 1; i <= 101; ++i) {
    prefs.push_back(ZeroRecord<Todoufuken_Rec>());
    prefs.back().RecNo.Set(i);
    prefs.back().TodoufukenMei.Set("P" + std::to_string(i));
  }
  WriteFile(dir.File(files::kTodoufuken), EncodeRecords(prefs));
  Open(dir.path());
  Run({});
  EXPECT_EQ(grid->ErrMessege(), t::kOver100);
  EXPECT_EQ(grid->RowCount(), 101);
  EXPECT_EQ(grid->Cells(1, 100), "P100");
}

TEST_F(GridTest, MunicipalityCodeWithoutDigitsFindsNoPrefecture) {
  TempDir dir;
  ASSERT_TRUE(BuildIndexSet(dir.path(), SmallTowns(), SmallOffices()));
  std::string cities = ReadFile(dir.File(files::kSichoson));
  // Letters overwrite two bytes of the first municipality record's code. The entry is then still
  // found by its code but with an empty prefecture column; searches by prefecture find nothing,
  // while a search by municipality still lists all five rows.
  cities.replace(offsetof(Sichoson_Rec, SichosonCode) + 1, 2, "AB");  // record 1: 北海道's city
  WriteFile(dir.File(files::kSichoson), cities);
  Open(dir.path());

  Run({.code = "0600042"});
  EXPECT_EQ(DataRows(), (Rows{{"060-0042", "", "札幌市中央区", "大通西", ""}}));
  Run({.pref = "北海道", .city = "中央区"});
  ExpectNoResult(t::kNoMatch);
  Run({.pref = "北海道"});
  ExpectNoResult(t::kNoMatch);
  Run({.city = "中央区"});
  EXPECT_EQ(grid->ResultCount(), 5);
}

TEST_F(GridTest, MunicipalitySearchesListWhatTheWalkOverEveryMunicipalityLists) {
  // A byte after the last record leaves the walk's rows as they were but the municipality file
  // no whole number of records, so that this set, opened past the check that refuses it, is
  // searched by the walk, the small one through its sieves.
  TempDir walked;
  ASSERT_TRUE(BuildIndexSet(walked.path(), SmallTowns(), SmallOffices()));
  WriteFile(walked.File(files::kSichoson), ReadFile(walked.File(files::kSichoson)) + "X");
  std::vector<std::string> parts;
  // Every piece of one to four bytes from each town's municipality name and reading, duplicates
  // included, in code page 932.
  for (const TownArea& town : SmallTowns()) {
    for (const std::string& name : {Utf8ToCp932(town.city), Utf8ToCp932(town.cityKana)}) {
      // Every piece of up to four bytes, also those that begin inside a character.
      for (std::size_t at = 0; at < name.size(); ++at) {
        for (std::size_t n = 1; n <= 4 && at + n <= name.size(); ++n) {
          parts.push_back(name.substr(at, n));
        }
      }
    }
  }
  auto answers = [&](const std::string& dir) {
    // Both sets are opened without the shape check, so they differ only in how municipalities are
    // searched.
    Open(dir, false);
    std::vector<std::pair<Rows, std::string>> out;
    for (const std::string& part : parts) {
      // Each piece is asked twice, once without a place and once with 銀, so answer i belongs to
      // parts[i / 2].
      for (const std::string& place : {std::string(), Utf8ToCp932("銀")}) {
        grid->SetSakuinData("");
        grid->SetSakuinBango("");
        grid->SetSakuinTodoufuken("");
        grid->SetSakuinSichoson(part);
        grid->SetSakuinKobetu(place);
        grid->Sub_SakuinSyori();
        out.emplace_back(DataRows(), Message());
      }
    }
    return out;
  };
  const auto sieved = answers(small_->path());
  const auto walkedAnswers = answers(walked.path());
  ASSERT_EQ(sieved.size(), walkedAnswers.size());
  for (std::size_t i = 0; i < sieved.size(); ++i) {
    EXPECT_EQ(sieved[i], walkedAnswers[i]) << "part " << Cp932ToUtf8(parts[i / 2]);
  }
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(GridTest, MissingSetFindsNothingAndSaysWhichFilesAreMissing) {
  TempDir empty;
  Open(empty.path());
  EXPECT_FALSE(grid->IndexSetOpen());
  // A sink message for each of the eight files; searching afterwards adds none, as the count at
  // the end shows.
  EXPECT_EQ(sink.messages.size(), 8u);
  EXPECT_EQ(sink.messages.back(), reader_text::kOpenYubinBango);
  Run({});
  ExpectNoResult(t::kNoMatch);
  Run({.code = "100"});
  ExpectNoResult(t::kNoCode);
  for (const Query& q : {Query{.pref = "京都"}, Query{.city = "区"}, Query{.place = "ｱ"},
                         Query{.place = "上"}, Query{.city = "区", .place = "上"}}) {
    Run(q);
    ExpectNoResult(t::kNoMatch);
  }
  EXPECT_EQ(sink.messages.size(), 8u);
}

TEST_F(GridTest, ForeignBytesInEveryFileEndEverySearch) {
  TempDir dir;
  std::string noise;
  // The same 5000 bytes are written into each file. The test only requires that every search
  // finishes with at least the header and one row.
  for (int i = 0; i < 5000; ++i) noise += static_cast<char>((i * 7919 + 13) % 251);
  for (const char* name : files::kIndexSet) WriteFile(dir.File(name), noise);
  Open(dir.path());
  for (const Query& q : {Query{}, Query{.code = "1"}, Query{.code = "-"}, Query{.pref = "京都"},
                         Query{.city = "区"}, Query{.place = "ｱ"}, Query{.place = "上"},
                         Query{.city = "区", .place = "上"}, Query{.data = "東京都中央区銀座"}}) {
    Run(q);
    EXPECT_GE(grid->RowCount(), 2);
  }
}

TEST_F(GridTest, FilesRemovedOrCutShortWhileOpenNeitherCrashNorChangeWhatWasRead) {
  const std::vector<Query> queries = {Query{},
                                      Query{.code = "1"},
                                      Query{.pref = "京都"},
                                      Query{.city = "区"},
                                      Query{.place = "ﾏﾙ"},
                                      Query{.place = "銀座"},
                                      Query{.data = "東京都中央区銀座"}};
  TempDir dir;
  auto copySet = [&] {
    for (const char* name : files::kIndexSet) {
      WriteFile(dir.File(name), ReadFile(small_->File(name)));
    }
  };
  copySet();
  Open(dir.path());
  std::vector<Rows> before;
  // The comma runs the query first and then records its rows.
  for (const Query& q : queries) Run(q), before.push_back(DataRows());

  // Removed: the open files stay as they were.
  for (const char* name : files::kIndexSet) std::filesystem::remove(dir.File(name));
  for (std::size_t i = 0; i < queries.size(); ++i) {
    Run(queries[i]);
    EXPECT_EQ(DataRows(), before[i]) << i;
  }

  // Cut short in place, as another program might: the mapped pages are gone, and every read of
  // them must fail with its message instead of ending the process.
  copySet();
  Open(dir.path());
  sink.messages.clear();
  // The files are truncated to zero after Open, so every read of the mapped data must fail, leave
  // no results and leave a message in the sink.
  for (const char* name : files::kIndexSet) std::filesystem::resize_file(dir.File(name), 0);
  for (const Query& q : queries) {
    Run(q);
    EXPECT_EQ(grid->ResultCount(), 0);
  }
  EXPECT_FALSE(sink.messages.empty()) << "the failed reads are reported";
}

}  // namespace
}  // namespace pomaret::test
