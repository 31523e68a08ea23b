// Code page 932 holds hiragana at 0x829F-0x82F1 and katakana at 0x8340-0x8396 (skipping 0x837F),
// both in the order of Unicode, so one table of half-width forms serves both.
#include "lookup/kana_reading.h"

#include <algorithm>
#include <array>

#include "platform/codepage.h"

namespace pomaret {

namespace {

// The half-width form of each katakana from ァ (U+30A1) to ヶ (U+30F6); hiragana ぁ to ん use the
// first 83. ヮ, ヰ, ヱ, ヵ and ヶ have no half-width letter of their own.
constexpr const char* kHalfWidthUtf8[86] = {
    "ｧ",  "ｱ",  "ｨ",  "ｲ",  "ｩ",  "ｳ",  "ｪ",  "ｴ", "ｫ",  "ｵ",  "ｶ",  "ｶﾞ", "ｷ",  "ｷﾞ", "ｸ",
    "ｸﾞ", "ｹ",  "ｹﾞ", "ｺ",  "ｺﾞ", "ｻ",  "ｻﾞ", "ｼ", "ｼﾞ", "ｽ",  "ｽﾞ", "ｾ",  "ｾﾞ", "ｿ",  "ｿﾞ",
    "ﾀ",  "ﾀﾞ", "ﾁ",  "ﾁﾞ", "ｯ",  "ﾂ",  "ﾂﾞ", "ﾃ", "ﾃﾞ", "ﾄ",  "ﾄﾞ", "ﾅ",  "ﾆ",  "ﾇ",  "ﾈ",
    "ﾉ",  "ﾊ",  "ﾊﾞ", "ﾊﾟ", "ﾋ",  "ﾋﾞ", "ﾋﾟ", "ﾌ", "ﾌﾞ", "ﾌﾟ", "ﾍ",  "ﾍﾞ", "ﾍﾟ", "ﾎ",  "ﾎﾞ",
    "ﾎﾟ", "ﾏ",  "ﾐ",  "ﾑ",  "ﾒ",  "ﾓ",  "ｬ",  "ﾔ", "ｭ",  "ﾕ",  "ｮ",  "ﾖ",  "ﾗ",  "ﾘ",  "ﾙ",
    "ﾚ",  "ﾛ",  "ﾜ",  "ﾜ",  "ｲ",  "ｴ",  "ｦ",  "ﾝ", "ｳﾞ", "ｶ",  "ｹ"};
constexpr int kHiraganaCount = 83;

struct KanaTable {
  std::array<std::string, 86> half;
  KanaTable() {
    for (int i = 0; i < 86; ++i) half[i] = Utf8ToCp932(kHalfWidthUtf8[i]);
  }
};

const KanaTable& Table() {
  static const KanaTable table;
  return table;
}

// Index into the table of the kana (lead, trail), or -1.
int KanaIndex(unsigned char lead, unsigned char trail) {
  if (lead == 0x82 && trail >= 0x9F && trail < 0x9F + kHiraganaCount) return trail - 0x9F;
  if (lead == 0x83 && trail >= 0x40 && trail <= 0x7E) return trail - 0x40;
  if (lead == 0x83 && trail >= 0x80 && trail <= 0x96) return trail - 0x41;
  return -1;
}

// The marks a reading may hold: ー, ゛, ゜ and ・, with their half-width forms.
const char* MarkHalfWidth(unsigned char lead, unsigned char trail) {
  if (lead != 0x81) return nullptr;
  switch (trail) {
    case 0x5B:
      return "\xB0";  // ー
    case 0x4A:
      return "\xDE";  // ゛
    case 0x4B:
      return "\xDF";  // ゜
    case 0x45:
      return "\xA5";  // ・
    default:
      return nullptr;
  }
}

bool IsDigitOrHyphen(unsigned char lead, unsigned char trail) {
  const bool digit = lead == 0x82 && trail >= 0x4F && trail <= 0x58;
  const bool hyphen = lead == 0x81 && (trail == 0x7C || trail == 0x5D);
  return digit || hyphen;
}

}  // namespace

bool IsFullWidthReading(std::string_view text) {
  bool kana = false;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (CharLength(lead) == 1 || i + 1 >= text.size()) {
      // A lone lead byte at the end is no character of a reading.
      if (CharLength(lead) == 2) return false;
      ++i;
      continue;
    }
    const auto trail = static_cast<unsigned char>(text[i + 1]);
    if (KanaIndex(lead, trail) >= 0) {
      kana = true;
    } else if (!MarkHalfWidth(lead, trail) && !IsDigitOrHyphen(lead, trail)) {
      return false;
    }
    i += 2;
  }
  return kana;
}

std::string ToHalfWidthKana(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (CharLength(lead) == 2 && i + 1 < text.size()) {
      const auto trail = static_cast<unsigned char>(text[i + 1]);
      if (const int k = KanaIndex(lead, trail); k >= 0) {
        out += Table().half[k];
      } else if (const char* mark = MarkHalfWidth(lead, trail)) {
        out += mark;
      } else {
        out.append(text.substr(i, 2));
      }
      i += 2;
    } else {
      out += text[i++];
    }
  }
  return out;
}

namespace {

// The full-width forms of the half-width characters 0xA1 (｡) to 0xDF (ﾟ) of code page 932.
constexpr const char kFullWidthOfHalf[] =
    "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホ"
    "マミムメモヤユヨラリルレロワン゛゜";

struct FullWidthTable {
  std::array<std::string, 63> full;
  FullWidthTable() {
    const std::string all = Utf8ToCp932(kFullWidthOfHalf);
    for (std::size_t i = 0; i < full.size(); ++i) full[i] = all.substr(2 * i, 2);
  }
};

const FullWidthTable& FullTable() {
  static const FullWidthTable table;
  return table;
}

// The letter that `letter` (code page 932 katakana) becomes with ゛ (1) or ゜ (2), or empty.
std::string Voiced(const std::string& letter, int mark) {
  const auto lead = static_cast<unsigned char>(letter[0]);
  const auto trail = static_cast<unsigned char>(letter[1]);
  if (lead != 0x83) return {};
  if (mark == 1 && trail == 0x45) return "\x83\x94";                    // ウ -> ヴ
  const bool kaToTo = trail >= 0x4A && trail <= 0x67 && trail != 0x62;  // カ..ト without ッ
  const bool haToHo = trail >= 0x6E && trail <= 0x7A && (trail - 0x6E) % 3 == 0;
  if (mark == 1 && (kaToTo || haToHo))
    return {static_cast<char>(lead), static_cast<char>(trail + 1)};
  if (mark == 2 && haToHo) return {static_cast<char>(lead), static_cast<char>(trail + 2)};
  return {};
}

}  // namespace

std::string ToFullWidthKatakana(std::string_view text) {
  const FullWidthTable& table = FullTable();
  // Written in place: no character grows beyond two bytes.
  std::string out(text.size() * 2, '\0');
  char* put = out.data();
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (CharLength(b) == 2) {
      const std::size_t n = std::min<std::size_t>(2, text.size() - i);
      put = std::copy_n(text.data() + i, n, put);
      i += 2;
      continue;
    }
    if (b < 0xA1 || b > 0xDF) {
      *put++ = text[i++];
      continue;
    }
    const std::string& letter = table.full[b - 0xA1];
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (next == 0xDE || next == 0xDF) {
      if (std::string voiced = Voiced(letter, next == 0xDE ? 1 : 2); !voiced.empty()) {
        put = std::copy(voiced.begin(), voiced.end(), put);
        i += 2;
        continue;
      }
    }
    put = std::copy(letter.begin(), letter.end(), put);
    ++i;
  }
  out.resize(static_cast<std::size_t>(put - out.data()));
  return out;
}

}  // namespace pomaret
