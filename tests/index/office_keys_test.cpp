#include "index/office_keys.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace pomaret {
namespace {

TEST(OfficeKeys, ReadingLosesOneOccurrenceOfEachWordThenItsEdges) {
  struct Case {
    const char* reading;
    const char* key;
  } cases[] = {
      {"ｶﾌﾞｼｷｶﾞｲｼﾔ ｻﾝﾌﾟﾙ", "ｻﾝﾌﾟﾙ"},      // word 2, then the trim
      {"ｻﾝﾌﾟﾙ(ｶﾌﾞ)", "ｻﾝﾌﾟﾙ"},            // word 3
      {"ｱｶﾌﾞﾗ", "ｱﾗ"},                    // word 5 also inside a word
      {"ｶﾌﾞｶﾌﾞ", "ｶﾌﾞ"},                  // only the first occurrence
      {"(ｶﾌﾞ) ﾆﾎﾝ(ﾀﾞｲｲﾁ)", "ﾆﾎﾝﾀﾞｲｲﾁ)"},  // word 19 takes the next "("
      {" \t ", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OfficeKanaKey(Utf8ToCp932(c.reading)), Utf8ToCp932(c.key)) << c.reading;
  }
}

TEST(OfficeKeys, NameLosesCompanyWordsAndTheFirstFullWidthSpaceOnly) {
  struct Case {
    const char* name;
    const char* key;
  } cases[] = {
      {"株式会社　見本商事", "見本商事"},
      {"見本　商事　本店", "見本商事　本店"},  // the second space stays
      {"医療法人社団　見本会", "見本会"},      // the longer form goes first
      {"（株）見本", "見本"},
      {" 見本 ", " 見本 "},  // no trimming of names
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OfficeNameKey(Utf8ToCp932(c.name)), Utf8ToCp932(c.key)) << c.name;
  }
}

}  // namespace
}  // namespace pomaret
