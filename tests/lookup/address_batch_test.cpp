// The address batch under the window's choices: which column and header the first rows propose,
// a file without a header row, the Japanese result, and the bytes read as the progress.
#include "lookup/address_batch.h"

#include <gtest/gtest.h>

#include <sstream>

#include "lookup/batch_column.h"
#include "lookup/lookup_session.h"
#include "support/index_fixture.h"
#include "support/recording_sink.h"

namespace pomaret::test {
namespace {

// One index set is built in a temporary directory and shared by every test in the suite. Each test
// gets its own sink and session over that directory.
class AddressBatchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    // Two areas are indexed: central Sapporo and 銀座 in 中央区, 東京都. 銀座 alone therefore resolves to
    // exactly one candidate, with postal code 104-0061.
    ASSERT_TRUE(BuildIndexSet(
        dir_->path(),
        {{"01101", "0600042", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ", "ｵｵﾄﾞｵﾘﾆｼ", "北海道", "札幌市中央区",
          "大通西（１～１９丁目）"},
         {"02102", "1040061", "ﾄｳｷｮｳﾄ", "ﾁｭｳｵｳｸ", "ｷﾞﾝｻﾞ", "東京都", "中央区", "銀座"}},
        {}));
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  // Feeds `input` through string streams and returns what the batch wrote. The outcome is copied
  // out only when the caller passes somewhere to put it.
  std::string Run(const std::string& input, const BatchOptions& options,
                  BatchObserver* observer = nullptr, BatchOutcome* outcome = nullptr) {
    std::istringstream in(input);
    std::ostringstream out;
    const BatchOutcome o = RunAddressBatch(in, out, session_, options, observer);
    if (outcome) *outcome = o;
    return out.str();
  }

  static TempDir* dir_;
  RecordingSink sink_;
  // This relies on declaration order. `dir_` is set by SetUpTestSuite before any fixture is
  // constructed, and `sink_` is constructed before the session that holds a reference to it.
  LookupSession session_{dir_->path(), sink_};
};

TempDir* AddressBatchTest::dir_ = nullptr;

using Rows = std::vector<std::vector<std::string>>;

TEST_F(AddressBatchTest, TheColumnWhoseRowsResolveIsProposedAndAFirstAddressIsNoHeader) {
  // The session must be open before GuessAddressColumn can resolve rows against it.
  ASSERT_TRUE(session_.Open());
  const struct {
    const char* what;
    Rows rows;
    std::size_t column;
    bool header, byContent;
  } cases[] = {
      {"two headers name an address: the content decides",
       {{"名前", "住所1", "住所2"},
        {"山田", "東京都中央区銀座1-2", "銀座ビル3F"},
        {"佐藤", "北海道札幌市中央区大通西5", ""}},
       1,
       true,
       true},
      {"a header no word list knows",
       {{"会社", "郵便番号", "所在地"}, {"A社", "1040061", "東京都中央区銀座1-2"}},
       2,
       true,
       true},
      {"a plain list starts with an address",
       {{"東京都中央区銀座1-2"}, {"北海道札幌市中央区大通西5"}},
       0,
       false,
       true},
      {"a CSV without a header",
       {{"山田", "東京都中央区銀座1-2"}, {"佐藤", "銀座"}},
       1,
       false,
       true},
      {"nothing resolves: the header's name, and the dialog says so",
       {{"名前", "住所"}, {"山田", "架空県架空市"}},
       1,
       true,
       false},
      {"a header that is also a town's name somewhere: 住所 alone names no municipality",
       {{"住所", "銀座"}, {"北海道札幌市中央区大通西5", "ビル"}},
       0,
       true,
       true},
      {"equal content: the header breaks the tie",
       {{"自宅", "勤務先住所"}, {"東京都中央区銀座1-2", "東京都中央区銀座3-4"}},
       1,
       true,
       true},
  };
  for (const auto& c : cases) {
    // `column` is zero-based. `byContent` false means no row resolved, so the column came from its
    // header name.
    const BatchColumnGuess guess = GuessAddressColumn(c.rows, session_);
    EXPECT_EQ(guess.column, c.column) << c.what;
    EXPECT_EQ(guess.header, c.header) << c.what;
    EXPECT_EQ(guess.byContent, c.byContent) << c.what;
  }
  // The user's word on the header is taken, and the column proposed for it.
  const bool noHeader = false;
  // The third argument overrides the header decision, and the column is still chosen by content.
  const BatchColumnGuess forced =
      GuessAddressColumn({{"会社", "場所"}, {"A社", "東京都中央区銀座1-2"}}, session_, &noHeader);
  EXPECT_FALSE(forced.header);
  EXPECT_EQ(forced.column, 1u);
}

TEST_F(AddressBatchTest, AFileWithoutHeaderKeepsItsFirstRowAndTheJapaneseResultNamesTheGroups) {
  BatchOptions options;
  // Without a header row the column is given by number, one-based, so "2" is the address after the
  // name.
  options.column = "2";
  options.headerRow = false;
  options.language = BatchLanguage::Japanese;
  // Each row gains the postal code, prefecture, municipality, town, rest of the address, verdict,
  // candidate count and message. A blank address gets the "cannot search" verdict and its own
  // message.
  EXPECT_EQ(Run("山田,東京都中央区銀座1-2\n佐藤,沖縄県那覇市\n鈴木,\n", options),
            "山田,東京都中央区銀座1-2,104-0061,東京都,中央区,銀座,1-2,見つかった,1,\n"
            "佐藤,沖縄県那覇市,,,,,,見つからない,0,該当なし\n"
            "鈴木,,,,,,,検索できない,0,住所が空です\n");

  options.headerRow = true;
  EXPECT_EQ(Run("名前,住所\n山田,銀座\n", options),
            "名前,住所,郵便番号,都道府県,市区町村,町域,以降の住所,判定,候補数,メッセージ\n"
            "山田,銀座,104-0061,東京都,中央区,銀座,,見つかった,1,\n");

  // A file in code page 932 gets its result in code page 932, headers included.
  options.outputInInputEncoding = true;
  // Input is given in code page 932, and the output is converted back to UTF-8 only so the same
  // expected text can be compared.
  const std::string out = Run(Utf8ToCp932("名前,住所\n山田,銀座\n"), options);
  EXPECT_EQ(Cp932ToUtf8(out),
            "名前,住所,郵便番号,都道府県,市区町村,町域,以降の住所,判定,候補数,メッセージ\n"
            "山田,銀座,104-0061,東京都,中央区,銀座,,見つかった,1,\n");

  BatchOutcome outcome;
  // A column named by header text is refused when there is no header row, so `done` stays false.
  options.column = "住所";
  options.headerRow = false;
  Run("a\n", options, nullptr, &outcome);
  EXPECT_FALSE(outcome.done);
  EXPECT_EQ(outcome.errorJapanese, "見出しの行がないときは列を番号で選びます（「住所」ではなく）");

  options.headerRow = true;
  // Row 2 counts the header as row 1, and the quote opened there reaches end of input without
  // closing.
  Run("住所\n\"never closed\n", options, nullptr, &outcome);
  EXPECT_EQ(outcome.error, "broken CSV in row 2 of the file: a quote out of place or never closed");
  EXPECT_EQ(outcome.errorJapanese,
            "CSVの2行目が崩れています（引用符の位置が違うか、閉じていません）");
}

TEST_F(AddressBatchTest, TheProgressIsTheBytesReadAndOnlyGrows) {
  struct Recorder final : BatchObserver {
    std::vector<std::uint64_t> bytes;
    // Only the second argument is kept, which this test treats as bytes read so far.
    void Progress(std::uint64_t, std::uint64_t b) override { bytes.push_back(b); }
  } recorder;
  // Rows every few thousand of which the batch reports, over several blocks of input.
  std::string input;
  while (input.size() < 300000) input += "銀座\n";
  // Each "銀座\n" is 7 bytes in UTF-8, so the loop stops at 42858 rows and 300006 bytes. Default
  // options are used.
  Run(input, {}, &recorder);
  ASSERT_GT(recorder.bytes.size(), 4u);
  EXPECT_TRUE(std::is_sorted(recorder.bytes.begin(), recorder.bytes.end()));
  // The final report must equal the whole input size, so no trailing bytes are left out of the
  // progress.
  EXPECT_EQ(recorder.bytes.back(), input.size());
}

}  // namespace
}  // namespace pomaret::test
