// A typed query made code page 932: what the code page holds stays as typed, a dash between
// digits becomes a hyphen, compatibility forms fold, the rest is left out and told.
#include "platform/query_fold.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace pomaret {
namespace {

TEST(QueryFold, KeepsWhatTheCodePageHoldsFoldsOrDropsTheRest) {
  const struct {
    const char* typed;
    const char* searched;  // UTF-8
    const char* dropped;
  } cases[] = {
      {"銀座１－２ｶﾞ①㈱ー", "銀座１－２ｶﾞ①㈱ー", ""},  // all in the code page: untouched
      {"100\u20130005", "100-0005", ""},               // en dash between digits
      // The minus sign and the em dash are the code page's － and ―; the figure dash it lacks.
      {"１\u2212２ 3\u20144 5\u20126", "１－２ 3―4 5-6", ""},
      {"東京都\u2013中央区", "東京都中央区", "\u2013"},  // a dash between words is no hyphen
      {"\ufb01le\u00b2\u24b6", "file2A", ""},            // ligature, superscript, circled letter
      {"caf\u00e9 \u2665\U00020BB7野家", "caf 野家", "\u00e9\u2665\U00020BB7"},
      {"\u2013", "", "\u2013"},
  };
  for (const auto& c : cases) {
    std::string dropped;
    EXPECT_EQ(Cp932ToUtf8(FoldQueryToCp932(c.typed, dropped)), c.searched) << c.typed;
    EXPECT_EQ(dropped, c.dropped) << c.typed;
  }
}

}  // namespace
}  // namespace pomaret
