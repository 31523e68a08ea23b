#include "platform/text_join.h"

#include <gtest/gtest.h>

namespace pomaret {
namespace {

// 東 is 0x93 0x8C; 京 0x8B 0x9E, whose trail byte is in the lead range too; 　 is 0x81 0x40.
TEST(TextJoin, OnlyALeadByteLeftWithoutItsTrailIsLone) {
  struct Case {
    std::string text;
    bool lone;
  } cases[] = {
      {"", false},
      {"abc", false},
      {"\x93\x8C", false},
      {"\x8B\x9E", false},  // the trail byte 0x9E ends a whole character
      {"\x8B\x9E\x93", true},
      {"1\x93\x8C\x93", true},  // an odd byte before the kanji moves every boundary
      {"\xB1\x93", true},       // a half-width katakana is one byte
      {"\x93", true},
  };
  for (const auto& c : cases) EXPECT_EQ(EndsInLoneLeadByte(c.text), c.lone) << c.text;
}

TEST(TextJoin, AJoinDropsTheLoneLeadByteSoTheNextCharacterStaysWhole) {
  // An office address cut at 60 bytes inside 東, joined to a full-width space and a name: without
  // the drop 0x93 0x81 would read as one character and the space's 0x40 as '@'.
  std::string text = "1\x93\x8C\x93";
  AppendAtCharBoundary(text, "\x81\x40");
  AppendAtCharBoundary(text, "\x8B\x9E");
  EXPECT_EQ(text, "1\x93\x8C\x81\x40\x8B\x9E");

  std::string whole = "\x8B\x9E";
  AppendAtCharBoundary(whole, "\x93\x8C");
  EXPECT_EQ(whole, "\x8B\x9E\x93\x8C") << "a whole character is kept";

  std::string end = "a\x93";
  AppendAtCharBoundary(end, "");
  EXPECT_EQ(end, "a\x93") << "nothing joined, nothing dropped";
}

}  // namespace
}  // namespace pomaret
