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

TEST(NamedAnswer, ABatchRowLeadsWithItsNumberAndListsEachRow) {
  Answer answer;
  answer.rows.resize(2);
  answer.rows[0].code = "100-0005";
  const std::string json = NamedBatchRowJson(answer, 7);
  EXPECT_EQ(json.rfind("{\"row\":7,\"version\":1,\"query\":{", 0), 0u) << json;
  EXPECT_NE(json.find("\"rows\":[{\"postal_code\":\"100-0005\","), std::string::npos) << json;
  EXPECT_NE(json.find("\"address\":\"\"},{\"postal_code\":\"\","), std::string::npos) << json;
}

}  // namespace
}  // namespace pomaret
