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

TEST(LetterheadCode, ReadsACodeBeforeAnAddressWholeAndNothingElse) {
  struct Case {
    const char* typed;
    const char* digits;  // empty: no letterhead code
    const char* after;   // the text the address begins with
  } cases[] = {
      {"〒530 大阪府大阪市", "530", "大阪府大阪市"},
      {"〒530大阪府", "530", "大阪府"},
      {"530-0002 大阪府", "5300002", "大阪府"},
      {"530ー0002大阪府", "5300002", "大阪府"},
      {"５３０－０００２　大阪府", "5300002", "大阪府"},
      {"530 0002 大阪府", "5300002", "大阪府"},
      {"530-00 大阪府", "53000", "大阪府"},
      {"〒 5300002 大阪府", "5300002", "大阪府"},
      // Only a code, digits that go on as block numbers, or a code of another length.
      {"530-0002", "", ""},
      {"〒530", "", ""},
      {"5300-002 大阪府", "", ""},
      {"1234 大阪府", "", ""},
      {"53000021 大阪府", "", ""},
      {"123番地", "", ""},
      {"530-0002-1 大阪府", "", ""},
      {"12F 大阪府", "", ""},
      {"大阪府530", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string typed = Utf8ToCp932(c.typed);
    const std::optional<LeadingCode> code = LetterheadCode(typed);
    EXPECT_EQ(code ? code->digits : std::string(), c.digits);
    if (code) {
      EXPECT_EQ(Cp932ToUtf8(typed.substr(code->end)), c.after);
    }
  }
  EXPECT_FALSE(LetterheadCode("530\x82"));  // a lone lead byte is no address
}

}  // namespace
}  // namespace pomaret
