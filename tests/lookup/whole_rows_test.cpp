// The answers' whole rows: names, readings and office texts longer than the index's fields, a town
// the data splits over lines, a code of several towns, the catch-all row, and a set whose whole
// text is missing or damaged, which answers from its eight files as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "index/file_names.h"
#include "lookup/lookup_session.h"
#include "support/index_fixture.h"
#include "support/recording_sink.h"

namespace pomaret::test {
namespace {

const std::string kLongTown =
    "渋谷サクラステージ　ＳＨＩＢＵＹＡサイド　ＳＨＩＢＵＹＡタワー（１２階）";
const std::string kLongOffice =
    "株式会社　とても長い名前の見本商事ホールディングス　東京本社営業部";
const std::string kLongAddress = "丸の内１丁目２番３号見本ビルディング１２階（受付は北側の入口）";

std::vector<TownArea> Towns() {
  return {
      {"13101", "1000000", "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", "ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ", "東京都", "千代田区",
       "以下に掲載がない場合"},
      {"13101", "1000005", "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", "ﾏﾙﾉｳﾁ(ﾂｷﾞﾉﾋﾞﾙｦﾉｿﾞｸ)", "東京都", "千代田区",
       "丸の内（次のビルを除く）"},
      // One town over three lines of one code: the reading goes on too.
      {"13101", "1000006", "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", "ﾕｳﾗｸﾁｮｳ(1-", "東京都", "千代田区",
       "有楽町（１丁目、"},
      {"13101", "1000006", "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", "3ﾁｮｳﾒ)", "東京都", "千代田区", "２丁目、"},
      {"13101", "1000006", "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", "ﾕｳﾗｸﾁｮｳ(1-", "東京都", "千代田区", "３丁目）"},
      // One code, two towns.
      {"13101", "1000011", "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", "ｳﾁｻｲﾜｲﾁｮｳ", "東京都", "千代田区", "内幸町"},
      {"13101", "1000011", "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", "ﾋﾋﾞﾔｺｳｴﾝ", "東京都", "千代田区", "日比谷公園"},
      {"13113", "1506212", "ﾄｳｷｮｳﾄ", "ｼﾌﾞﾔｸ", "ｻｸﾗｶﾞｵｶﾁｮｳｼﾌﾞﾔｻｸﾗｽﾃｰｼﾞ(12ｶｲ)", "東京都", "渋谷区",
       kLongTown},
  };
}

std::vector<Office> Offices() {
  return {{"13101", "(ｶﾌﾞ) ﾄﾃﾓﾅｶﾞｲﾅﾏｴﾉﾐﾎﾝｼｮｳｼﾞ", kLongOffice, "丸の内",
           "１丁目２番３号見本ビルディング１２階（受付は北側の入口）", "1008799"}};
}

class WholeRowsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    ASSERT_TRUE(BuildIndexSet(dir_->path(), Towns(), Offices()));
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  static Answer Ask(const std::string& dir, const LookupQuery& query) {
    RecordingSink sink;
    LookupSession session(dir, sink);
    EXPECT_TRUE(session.Open());
    Answer a = session.Ask(query, {});
    EXPECT_TRUE(sink.messages.empty()) << "a set without its whole text says nothing is missing";
    return a;
  }
  static Answer Code(const std::string& dir, const std::string& code) {
    return Ask(dir, LookupQuery::Code(code));
  }

  static inline TempDir* dir_ = nullptr;
};

std::string U(const std::string& cp932) { return Cp932ToUtf8(cp932); }

TEST_F(WholeRowsTest, RowsHoldTheDataAsPublished) {
  struct Case {
    const char* code;
    std::string town, withoutNote, note, office, reading, address;
  } cases[] = {
      {"1506212", kLongTown,
       "渋谷サクラステージ　ＳＨＩＢＵＹＡサイド　ＳＨＩＢＵＹＡタワー　１２階", "１２階", "",
       "サクラガオカチョウシブヤサクラステージ",
       "東京都渋谷区渋谷サクラステージ　ＳＨＩＢＵＹＡサイド　ＳＨＩＢＵＹＡタワー　１２階"},
      {"1008799", kLongAddress, kLongAddress, "", kLongOffice,
       "(カブ) トテモナガイナマエノミホンショウジ",
       "東京都千代田区" + kLongAddress + "　" + kLongOffice},
      {"1000000", "", "", "以下に掲載がない場合", "", "", "東京都千代田区"},
  };
  for (const Case& c : cases) {
    const Answer a = Code(dir_->path(), c.code);
    ASSERT_EQ(a.rows.size(), 1u) << c.code;
    const AnswerRow& r = a.rows[0];
    EXPECT_EQ(U(r.town), c.town) << c.code;
    EXPECT_EQ(U(r.townWithoutNote), c.withoutNote) << c.code;
    EXPECT_EQ(U(r.note), c.note) << c.code;
    EXPECT_EQ(U(r.office), c.office) << c.code;
    EXPECT_EQ(U(r.townReading), c.reading) << c.code;
    EXPECT_EQ(U(r.address), c.address) << c.code;
    EXPECT_EQ(r.municipalityCode, c.code[1] == '5' ? "13113" : "13101") << c.code;
    EXPECT_EQ(r.prefectureCode, "13") << c.code;
  }
}

TEST_F(WholeRowsTest, ATownTheDataSplitsOverLinesIsOneRow) {
  const Answer a = Code(dir_->path(), "1000006");
  ASSERT_EQ(a.rows.size(), 1u);
  EXPECT_EQ(U(a.rows[0].town), "有楽町（１丁目、２丁目、３丁目）");
  EXPECT_EQ(U(a.rows[0].note), "１丁目、２丁目、３丁目");
  EXPECT_EQ(U(a.rows[0].townReading), "ユウラクチョウ");
  EXPECT_EQ(a.resolution.goodRows, 1);
  EXPECT_FALSE(a.resolution.ambiguous());
}

TEST_F(WholeRowsTest, ACodeOfSeveralTownsSaysSo) {
  const Answer a = Code(dir_->path(), "1000011");
  ASSERT_EQ(a.rows.size(), 2u);
  EXPECT_EQ(a.resolution.goodRows, 2);
  EXPECT_TRUE(a.resolution.ambiguous());
  EXPECT_EQ(a.resolution.kind, MatchKind::Code);
}

// Without zenbun.uda, or with one that does not fit the set, the rows are the eight files' (cut
// where their fields cut), and nothing is read from outside the file.
TEST_F(WholeRowsTest, ASetWithoutSoundWholeTextAnswersFromItsEightFiles) {
  const std::string whole = dir_->File(files::kZenbun);
  std::string bytes;
  {
    std::ifstream in(whole, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The record of entry 8, the tower's.
  constexpr std::size_t kTower = 32 + 7 * 39;
  ASSERT_GT(bytes.size(), kTower + 39);
  auto damaged = [&](std::size_t at, char byte) {
    std::string b = bytes;
    b[at] = byte;
    return b;
  };
  const std::string variants[] = {
      {},                                 // absent
      bytes.substr(0, bytes.size() - 1),  // cut short
      damaged(12, '\x7f'),                // another entry count
      damaged(kTower + 15 + 3, '\x7f'),   // the tower's town far outside the text
      damaged(kTower + 4, static_cast<char>(bytes[kTower + 4] ^ 1)),  // a tower of another set
  };
  for (std::size_t v = 0; v < std::size(variants); ++v) {
    TempDir copy;
    for (const auto& e : std::filesystem::directory_iterator(dir_->path())) {
      if (e.path().filename() != files::kZenbun) {
        std::filesystem::copy_file(e.path(), copy.path() + "/" + e.path().filename().string());
      }
    }
    if (v > 0) {
      std::ofstream out(copy.File(files::kZenbun), std::ios::binary);
      out << variants[v];
    }
    const Answer a = Code(copy.path(), "1000000");
    ASSERT_EQ(a.rows.size(), 1u) << v;
    EXPECT_EQ(U(a.rows[0].town), "") << v;
    EXPECT_EQ(U(a.rows[0].townReading), "") << v;
    EXPECT_EQ(a.rows[0].municipalityCode, "13101") << v;
    const Answer cut = Code(copy.path(), "1506212");
    ASSERT_EQ(cut.rows.size(), 1u) << v;
    EXPECT_EQ(U(cut.rows[0].townReading), "サクラガオカチョウ") << v;
    EXPECT_EQ(cut.rows[0].prefectureCode, "13") << v;
    const Answer split = Code(copy.path(), "1000006");
    EXPECT_EQ(split.rows.size(), v >= 3 ? 1u : 3u) << v;
  }
}

}  // namespace
}  // namespace pomaret::test
