#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <random>

namespace pomaret {
namespace {

TEST(CodePage, LeadBytesAreTheTwoShiftJisRanges) {
  for (int b = 0; b < 256; ++b) {
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(IsLeadByte(static_cast<unsigned char>(b)), lead) << b;
  }
}

TEST(CodePage, FindFirstOccurrenceNeverMatchesOnATrailByte) {
  // 0x95 0x5C is one kanji whose trail byte is a backslash; 0x83 0x41 one whose trail is 'A'.
  struct Case {
    std::string text, pattern;
    std::size_t at;
  } cases[] = {
      {"abc,def", ",", 3},
      {"\x95\x5C\\", "\\", 2},  // the first backslash is half of a kanji
      {"\x83\x41"
       "A",
       "A", 2},
      {"\x83\x41\x83\x41", "\x41\x83", std::string::npos},
      {"x\x81,\"", ",", std::string::npos},  // a lead byte swallows the comma after it
      {"abc", "", std::string::npos},
      {"ab", "abc", std::string::npos},
      {"\xE0", "\xE0", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FindFirstOccurrence(c.text, c.pattern), c.at) << c.text;
}

TEST(CodePage, ConvertsBothWaysWithMicrosoftsMapping) {
  const std::string cp932 = "\x93\x8C\x8B\x9E\x93\x73 \xB1\xB2 \x81\x60";  // 東京都 ｱｲ ～
  const std::string utf8 = Cp932ToUtf8(cp932);
  EXPECT_EQ(utf8, "東京都 ｱｲ ～");
  bool lossless = false;
  EXPECT_EQ(Utf8ToCp932(utf8, &lossless), cp932);
  EXPECT_TRUE(lossless);
}

TEST(CodePage, BadBytesBecomeReplacementsNotErrors) {
  // A lone lead byte left by a cut field, then a lead byte followed by an invalid trail byte.
  EXPECT_EQ(Cp932ToUtf8("A\x93"), "A\xEF\xBF\xBD");
  EXPECT_EQ(Cp932ToUtf8("\x81\x20"
                        "B"),
            "\xEF\xBF\xBD B");
  bool lossless = true;
  EXPECT_EQ(Utf8ToCp932("a\xF0\x9F\x98\x80"
                        "b\xFF"
                        "c",
                        &lossless),
            "a?b?c");  // emoji, bad byte
  EXPECT_FALSE(lossless);
  EXPECT_EQ(Cp932ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(CodePage, LongTextsConvertAsTheirPiecesDo) {
  // Pieces of one to four bytes, convertible, lacking in code page 932 and malformed (none starts
  // with a continuation byte, so no two join into one character), in an order that puts each kind
  // across the edges of the windows the conversion works in.
  const std::string pieces[] = {"a", "あ", "é", "😀", "\xE3\x81", "\xFF", "ｱ", "東"};
  std::mt19937 random(7);
  std::string text, expected;
  for (int i = 0; i < 5000; ++i) {
    const std::string& p = pieces[random() % std::size(pieces)];
    text += p;
    expected += Utf8ToCp932(p);
  }
  bool lossless = true;
  EXPECT_TRUE(Utf8ToCp932(text, &lossless) == expected);
  EXPECT_FALSE(lossless);
  const std::string clean(1000, 'x');
  EXPECT_EQ(Utf8ToCp932(clean + "東", &lossless), clean + "\x93\x8C");
  EXPECT_TRUE(lossless);
}

}  // namespace
}  // namespace pomaret
