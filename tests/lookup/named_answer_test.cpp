// The named answer is written by hand: its escapes must be the ones a JSON reader expects.
#include "lookup/named_answer.h"

#include <gtest/gtest.h>

#include "lookup/lookup_session.h"

namespace pomaret {
namespace {

TEST(NamedAnswer, TextsAreEscapedAndStrayBytesReplaced) {
  Answer answer;
  answer.given = std::string("a\"b\\c\t\x01\x7f", 8);
  answer.resolution.kind = MatchKind::Nothing;
  const std::string json = NamedAnswerJson(answer);
  EXPECT_EQ(json.substr(0, json.find(",\"prefecture\"")),
            "{\"version\":1,\"query\":{\"text\":\"a\\\"b\\\\c\\t\\u0001\x7f\"");
  EXPECT_EQ(json.substr(json.size() - 10), "\"rows\":[]}");

  EXPECT_EQ(NamedErrorJson("bad \xFF\xFE end\n"),
            "{\"version\":1,\"error\":\"bad \xEF\xBF\xBD\xEF\xBF\xBD end\\n\"}");
}

// Texts from the index set are code page 932, whose trail bytes include '\\' (ソ is 0x83 0x5C):
// only real quotes, backslashes and control characters are escaped, wherever they stand.
TEST(NamedAnswer, IndexTextsAreConvertedAndEscapedOnlyWhereUtf8NeedsIt) {
  const std::string so = "\x83\x5C";
  const std::string soUtf8 = "\xE3\x82\xBD";
  struct Case {
    std::string cp932, json;
  };
  const Case cases[] = {
      {so, soUtf8},
      {so + so + so + so + so, soUtf8 + soUtf8 + soUtf8 + soUtf8 + soUtf8},
      {"abcdefgh\"ijk", "abcdefgh\\\"ijk"},
      {"abcdefghij\\", "abcdefghij\\\\"},
      {"a\tb" + so, "a\\tb" + soUtf8},
      {"", ""},
  };
  for (const Case& c : cases) {
    Answer answer;
    answer.rows.resize(1);
    answer.rows[0].town = c.cp932;
    const std::string json = NamedAnswerJson(answer);
    EXPECT_NE(json.find("\"town\":\"" + c.json + "\","), std::string::npos) << json;
  }
}

TEST(NamedAnswer, ABatchRowLeadsWithItsNumberAndListsEachRow) {
  Answer answer;
  answer.rows.resize(2);
  answer.rows[0].code = "100-0005";
  const std::string json = NamedBatchRowJson(answer, 7);
  EXPECT_EQ(json.rfind("{\"row\":7,\"version\":1,\"query\":{", 0), 0u) << json;
  EXPECT_NE(json.find("\"rows\":[{\"postal_code\":\"100-0005\","), std::string::npos) << json;
  EXPECT_NE(json.find("\"prefecture_code\":\"\"},{\"postal_code\":\"\","), std::string::npos)
      << json;
}

}  // namespace
}  // namespace pomaret
