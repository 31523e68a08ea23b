// Codes as people type and paste them: each reads as the code it spells, and what spells no code
// is left for the address search.
#include "lookup/code_text.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace pomaret {
namespace {

TEST(CodeAsTyped, ReadsTheCodeATextSpellsAndLeavesOtherTextAlone) {
  struct Case {
    const char* typed;
    const char* read;
  } cases[] = {
      {"100-0005", "100-0005"},
      {"〒100-0005", "100-0005"},
      {"〒 100-0005 ", "100-0005"},
      {"１０００００５", "1000005"},
      {"１００－０００５", "100-0005"},
      {"１００‐０００５", "100-0005"},
      {"１００ー０００５", "100-0005"},  // the long-vowel mark after a digit
      {"〒１００ー", "100-"},
      {"100 0005", "1000005"},
      {"１００　０００５", "1000005"},
      {"〒０６０", "060"},  // first digits only
      {"-", "-"},
      // No code: spaces go, nothing else changes.
      {"〒", "〒"},
      {"ー１００", "ー１００"},  // a long-vowel mark with no digit before it
      {"１００ーー", "１００ーー"},
      {"100-0005東京都", "100-0005東京都"},
      {"東京都 千代田区", "東京都千代田区"},
      {"〒〒100", "〒〒100"},
      {"ｼﾝｼﾞｭｸ", "ｼﾝｼﾞｭｸ"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CodeAsTyped(Utf8ToCp932(c.typed)), Utf8ToCp932(c.read)) << c.typed;
  }
  // A lone lead byte cut off at the end spells no code and is kept.
  EXPECT_EQ(CodeAsTyped("100\x82"), "100\x82");
}

}  // namespace
}  // namespace pomaret
