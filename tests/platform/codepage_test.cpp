#include "platform/codepage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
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

TEST(CodePage, VariationSelectorsAreDroppedAsLossless) {
  // A glyph asked for after a kanji (愛媛󠄃県, 葛󠄀): code page 932 has one glyph for it.
  for (const char* typed : {"愛媛\U000E0103県", "葛\U000E0100飾", "辻\uFE00"}) {
    bool lossless = false;
    const std::string cp932 = Utf8ToCp932(typed, &lossless);
    EXPECT_TRUE(lossless) << typed;
    EXPECT_EQ(Cp932ToUtf8(cp932).find("?"), std::string::npos) << typed;
    EXPECT_EQ(cp932.size() % 2, 0u) << typed;
  }
  EXPECT_EQ(Utf8ToCp932("愛媛\U000E0103県"), Utf8ToCp932("愛媛県"));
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

// iconv's own answer for a short text, with the replacement rules of the conversion: a byte that
// does not start a character becomes U+FFFD; a Unicode character code page 932 lacks, or a
// malformed sequence, becomes '?' (the sequences tried here are one character long).
class IconvReference {
 public:
  IconvReference() : decode_(iconv_open("UTF-8", "CP932")), encode_(iconv_open("CP932", "UTF-8")) {}
  ~IconvReference() {
    iconv_close(decode_);
    iconv_close(encode_);
  }
  bool Ready() const { return decode_ != kFailed && encode_ != kFailed; }

  std::string Decode(std::string_view in) {
    std::string out;
    while (!in.empty()) {
      if (!Run(decode_, in, out)) {
        out += "\xEF\xBF\xBD";
        in.remove_prefix(1);
      }
    }
    return out;
  }
  // `converted` false when iconv refuses the character.
  std::string Encode(std::string_view in, bool& converted) {
    std::string out;
    converted = Run(encode_, in, out) && in.empty();
    return converted ? out : "?";
  }

 private:
  static inline const iconv_t kFailed = reinterpret_cast<iconv_t>(-1);
  static bool Run(iconv_t cd, std::string_view& in, std::string& out) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char buf[64];
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    char* dst = buf;
    std::size_t room = sizeof buf;
    const bool ok = iconv(cd, &src, &left, &dst, &room) != static_cast<std::size_t>(-1);
    out.append(buf, static_cast<std::size_t>(dst - buf));
    in.remove_prefix(in.size() - left);
    return ok;
  }
  iconv_t decode_, encode_;
};

TEST(CodePage, TablesAgreeWithIconvOverTheWholeCodePage) {
  IconvReference iconv;
  ASSERT_TRUE(iconv.Ready()) << "iconv lacks CP932";
  // Every byte alone, and every byte followed by every byte: lead bytes with each trail byte,
  // and the other bytes followed by anything.
  for (int a = 0; a < 256; ++a) {
    const std::string one(1, static_cast<char>(a));
    ASSERT_EQ(Cp932ToUtf8(one), iconv.Decode(one)) << "byte " << a;
    for (int b = 0; b < 256; ++b) {
      const std::string two{static_cast<char>(a), static_cast<char>(b)};
      ASSERT_EQ(Cp932ToUtf8(two), iconv.Decode(two)) << "bytes " << a << ' ' << b;
    }
  }
  // Every Unicode code point, surrogates aside, as UTF-8.
  for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    // Variation selectors are dropped, where iconv gives up (VariationSelectorsAreDropped...).
    if ((cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0100 && cp <= 0xE01EF)) continue;
    std::string utf8;
    if (cp < 0x80) {
      utf8 = {static_cast<char>(cp)};
    } else if (cp < 0x800) {
      utf8 = {static_cast<char>(0xC0 | cp >> 6), static_cast<char>(0x80 | (cp & 0x3F))};
    } else if (cp < 0x10000) {
      utf8 = {static_cast<char>(0xE0 | cp >> 12), static_cast<char>(0x80 | (cp >> 6 & 0x3F)),
              static_cast<char>(0x80 | (cp & 0x3F))};
    } else {
      utf8 = {static_cast<char>(0xF0 | cp >> 18), static_cast<char>(0x80 | (cp >> 12 & 0x3F)),
              static_cast<char>(0x80 | (cp >> 6 & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
    }
    bool converted = false;
    const std::string expected = iconv.Encode(utf8, converted);
    bool lossless = !converted;
    ASSERT_EQ(Utf8ToCp932(utf8, &lossless), expected) << "U+" << std::hex << cp;
    ASSERT_EQ(lossless, converted) << "U+" << std::hex << cp;
  }
}

TEST(CodePage, MalformedUtf8BecomesOneQuestionMarkPerSequence) {
  struct Case {
    const char* utf8;
    const char* cp932;
  } cases[] = {
      {"\xC0\x80", "?"},          // overlong NUL
      {"\xE0\x80\xAF", "?"},      // overlong '/'
      {"\xED\xA0\x80", "?"},      // a surrogate
      {"\xF4\x90\x80\x80", "?"},  // above U+10FFFF
      {"\xE3\x81"
       "A",
       "??A"},                            // cut short: the lead and the continuation each
      {"\x80\xBF", "??"},                 // continuation bytes alone
      {"\xF8\x88\x80\x80\x80", "?????"},  // five-byte form
  };
  for (const auto& c : cases) {
    bool lossless = true;
    EXPECT_EQ(Utf8ToCp932(c.utf8, &lossless), c.cp932) << c.utf8;
    EXPECT_FALSE(lossless);
  }
}

TEST(CodePage, Utf8IsWellFormedOnlyByTheRfc) {
  struct Case {
    std::string_view text;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain", true},
      {"\xC2\x80\xDF\xBF", true},                  // the two-byte range's ends
      {"\xE0\xA0\x80\xED\x9F\xBF", true},          // just above overlong, just below surrogates
      {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", true},  // U+10000 and U+10FFFF
      {"\xC1\xBF", false},                         // overlong
      {"\xE0\x9F\xBF", false},                     // overlong
      {"\xED\xA0\x80", false},                     // a surrogate
      {"\xF4\x90\x80\x80", false},                 // above U+10FFFF
      {"\xF5\x80\x80\x80", false},                 // a lead byte no character has
      {"\xE3\x81", false},                         // cut short at the end
      {"\xE3\x81\x41", false},                     // cut short before more text ('A')
      {"\x80", false},                             // a continuation byte alone
      {std::string_view("a\0b", 3), true},         // NUL is a character
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.text;
}

TEST(CodePage, Utf8CutsFallBackToTheStartOfASequence) {
  const std::string_view text = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80";  // a, é, 日, an emoji
  const std::size_t cuts[][2] = {{0, 0}, {1, 1}, {2, 1}, {3, 3},   {4, 3},  {5, 3},
                                 {6, 6}, {7, 6}, {9, 6}, {10, 10}, {99, 99}};
  for (const auto& [pos, cut] : cuts) EXPECT_EQ(Utf8CutPoint(text, pos), cut) << pos;
}

TEST(CodePage, ALeadByteAtTheEndIsACharacterOfOneByte) {
  const std::string_view text = "A\x93\x8C\x93";  // A, 東, a lead byte left by a cut
  const std::size_t widths[][2] = {{0, 1}, {1, 2}, {3, 1}};
  for (const auto& [at, width] : widths) EXPECT_EQ(CharLengthAt(text, at), width) << at;
}

}  // namespace
}  // namespace pomaret
