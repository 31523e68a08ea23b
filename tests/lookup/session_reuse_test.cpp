// One session asked one query after another: each answer is the one a fresh session gives, as a
// pooled session in serve answers one client after another and a batch one row after another.
#include <gtest/gtest.h>

#include "lookup/lookup_session.h"
#include "lookup/named_answer.h"
#include "platform/codepage.h"
#include "support/index_fixture.h"
#include "support/recording_sink.h"

namespace pomaret::test {
namespace {

// A set whose code listing of 1 passes the code search's limit, with a few places besides.
class SessionReuseTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    std::vector<TownArea> towns = {
        {"01101", "0600042", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ", "ｵｵﾄﾞｵﾘﾆｼ", "北海道", "札幌市中央区",
         "大通西"},
    };
    for (int i = 0; i <= 1000; ++i) {
      towns.push_back({"02101", std::to_string(1000000 + i), "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", "ﾏﾁ", "東京都",
                       "千代田区", "町" + std::to_string(i)});
    }
    towns.push_back(
        {"03101", "6038001", "ｷｮｳﾄﾌ", "ｷｮｳﾄｼｷﾀｸ", "ｶﾐｶﾞﾓ", "京都府", "京都市北区", "上賀茂"});
    ASSERT_TRUE(
        BuildIndexSet(dir_->path(), towns,
                      {{"02101", "ﾏﾙﾉｳﾁﾃﾞﾝｷ", "丸の内電気株式会社", "丸の内", "１", "1008002"}}));
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  static inline TempDir* dir_ = nullptr;
  RecordingSink sink;
};

// What a client sees of an answer, in full and as a batch row.
std::string Seen(LookupSession& session, const LookupQuery& query, AnswerRows rows) {
  return NamedAnswerJson(session.Ask(query, "q", rows));
}

TEST_F(SessionReuseTest, AnAnswerIsTheSameWhateverTheSessionAnsweredBefore) {
  const auto text = [](const char* utf8) { return LookupQuery::FreeText(Utf8ToCp932(utf8)); };
  const auto area = [](const char* pref, const char* city, const char* place) {
    return LookupQuery::Area(Utf8ToCp932(pref), Utf8ToCp932(city), Utf8ToCp932(place));
  };
  const struct {
    const char* name;
    LookupQuery query;
  } queries[] = {
      {"a listing cut at its limit", LookupQuery::Code("1")},
      {"a code not found", LookupQuery::Code("9999999")},
      {"a clean code hit", LookupQuery::Code("0600042")},
      {"an address", text("北海道札幌市中央区大通西")},
      {"an address with a rest", text("京都府京都市北区上賀茂1-2")},
      {"an office", text("丸の内電気株式会社")},
      {"a municipality alone", text("東京都千代田区")},
      {"an address not found", text("沖縄県無い市無い町")},
      {"an area not found", area("東京都", "", "無い地名")},
      {"an area's listing", area("京都府", "", "")},
      {"the prefectures", LookupQuery::Listing()},
  };
  for (const AnswerRows rows : {AnswerRows::All, AnswerRows::Good}) {
    for (const auto& first : queries) {
      for (const auto& second : queries) {
        SCOPED_TRACE(std::string(first.name) + ", then " + second.name);
        LookupSession fresh(dir_->path(), sink);
        ASSERT_TRUE(fresh.Open());
        LookupSession reused(dir_->path(), sink);
        Seen(reused, first.query, rows);
        EXPECT_EQ(Seen(reused, second.query, rows), Seen(fresh, second.query, rows));
      }
    }
  }
}

}  // namespace
}  // namespace pomaret::test
