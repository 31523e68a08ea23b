/*
 * Folds code-page-932 text into one comparable form and reads numbers, floors and number marks
 * from it. Fold works one character at a time, using CharLengthAt, so no trail byte is ever read
 * as a character of its own. FoldStreets runs Fold and then merges the spellings of Kyoto street
 * turns. ReadNumber accepts ASCII or kanji digits, and ReadFloor and FloorStart build on it, while
 * ReadMark checks kMarks in order. EndsWith and Find walk on character boundaries, so a word never
 * matches starting on a trail byte.
 */
#include "lookup/rest_text.h"

#include <array>

#include "platform/codepage.h"
#include "platform/cp932_encode.h"

namespace pomaret::rest_text {

namespace {

const std::string kKai = Cp932Literal("階");
const std::string kChika = Cp932Literal("地下");
const std::string kTsuu = Cp932Literal("通");
const std::string kIru = Cp932Literal("入");
const std::string kRu = Cp932Literal("ル");
const std::string kRuHira = Cp932Literal("る");
const std::string kUe = Cp932Literal("上");
const std::string kShita = Cp932Literal("下");
// These turns are written in their street-folded spellings, 上る, 下る, 西入 and 東入, which is what
// FoldStreets produces, so they are matched only against its output.
const std::array<std::string, 4> kStreetTurns = {Cp932Literal("上る"), Cp932Literal("下る"),
                                                 Cp932Literal("西入"), Cp932Literal("東入")};

// 〇 一 二 ... 九, then 十 百 千 as multipliers.
const std::array<std::string, 10> kKanjiDigits = {
    Cp932Literal("〇"), Cp932Literal("一"), Cp932Literal("二"), Cp932Literal("三"),
    Cp932Literal("四"), Cp932Literal("五"), Cp932Literal("六"), Cp932Literal("七"),
    Cp932Literal("八"), Cp932Literal("九")};
// The power at index p stands for 10 to the power p+1: 十 is 10, 百 is 100 and 千 is 1000.
const std::array<std::string, 3> kKanjiPowers = {Cp932Literal("十"), Cp932Literal("百"),
                                                 Cp932Literal("千")};

struct MarkWord {
  std::string word;
  NumberMark mark;
};

// Longer words first, so that 丁目 is not read as 丁.
const std::array<MarkWord, 8> kMarks = {{{Cp932Literal("丁目"), NumberMark::Choume},
                                         {Cp932Literal("番地"), NumberMark::Banchi},
                                         {Cp932Literal("地割"), NumberMark::Chiwari},
                                         {Cp932Literal("丁"), NumberMark::Choume},
                                         {Cp932Literal("番"), NumberMark::Banchi},
                                         {Cp932Literal("号"), NumberMark::Gou},
                                         {Cp932Literal("条"), NumberMark::Jou},
                                         {Cp932Literal("線"), NumberMark::Sen}}};

}  // namespace

std::string Fold(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t width = CharLengthAt(text, i);
    const auto lead = static_cast<unsigned char>(text[i]);
    if (width == 1) {
      // Spaces, control bytes and DEL are dropped, and lower-case ASCII letters are made upper
      // case.
      if (lead > 0x20 && lead != 0x7F) {
        out += lead >= 'a' && lead <= 'z' ? static_cast<char>(lead - 'a' + 'A') : text[i];
      }
      ++i;
      continue;
    }
    const auto trail = static_cast<unsigned char>(text[i + 1]);
    // The test looks at the folded output, so a full-width digit counts too. 「１ー２」 becomes "1-2",
    // while the ー in a word such as ビール stays.
    const bool afterDigit = !out.empty() && IsDigit(out.back());
    if (lead == 0x82 && trail >= 0x4F && trail <= 0x58) {
      out += static_cast<char>('0' + trail - 0x4F);  // ０ to ９
    } else if (lead == 0x82 && trail >= 0x60 && trail <= 0x79) {
      out += static_cast<char>('A' + trail - 0x60);  // Ａ to Ｚ
    } else if (lead == 0x82 && trail >= 0x81 && trail <= 0x9A) {
      out += static_cast<char>('A' + trail - 0x81);  // ａ to ｚ
    } else if (lead == 0x81 && trail == 0x40) {
      // an ideographic space
    } else if (lead == 0x81 && (trail == 0x7C || trail == 0x5D || trail == 0x5C)) {
      out += '-';  // －, ‐, ―
    } else if (lead == 0x81 && trail == 0x5B && afterDigit) {
      out += '-';  // ー typed for a dash between numbers
    } else if (lead == 0x81 && trail == 0x60) {
      out += '~';  // ～
    } else {
      // Any other double-byte character is copied unchanged.
      out.append(text.substr(i, width));
    }
    i += width;
  }
  return out;
}

std::string FoldStreets(std::string_view text) {
  const std::string folded = Fold(text);
  std::string out;
  for (std::size_t i = 0; i < folded.size();) {
    if (At(folded, i, kTsuu)) {
      i += kTsuu.size();  // 烏丸通御池 and 烏丸御池 are one street corner
    } else if (At(folded, i, kIru) &&
               (At(folded, i + kIru.size(), kRu) || At(folded, i + kIru.size(), kRuHira))) {
      out += kIru;  // 西入ル, 入る
      // ル and る are both two bytes, so skipping kRu.size() works for either spelling.
      i += kIru.size() + kRu.size();
    } else if ((At(folded, i, kUe) || At(folded, i, kShita)) && At(folded, i + kUe.size(), kRu)) {
      // 上 and 下 have the same width, so kUe.size() serves for both. 上ル becomes 上る, and a 上る
      // already in hiragana passes through unchanged.
      out.append(folded, i, kUe.size());
      out += kRuHira;  // 上ル, 下ル
      i += kUe.size() + kRu.size();
    } else {
      const std::size_t width = CharLengthAt(folded, i);
      out.append(folded, i, width);
      i += width;
    }
  }
  return out;
}

bool HoldsStreetTurn(std::string_view streetFolded) {
  for (const std::string& turn : kStreetTurns) {
    if (Find(streetFolded, turn) != std::string_view::npos) return true;
  }
  return false;
}

std::optional<Number> ReadNumber(std::string_view text, std::size_t pos) {
  Number n;
  std::size_t i = pos;
  if (i < text.size() && IsDigit(text[i])) {
    // Reading stops once the value reaches 100000000. The digits after that point are not
    // consumed, and `end` stops there.
    while (i < text.size() && IsDigit(text[i]) && n.value < 100000000) {
      n.value = n.value * 10 + (text[i] - '0');
      ++i;
    }
    n.end = i;
    return n;
  }
  long total = 0, current = 0;
  bool any = false;
  // The kanji numerals are summed the same way as the forms before 条 or 線. 二十四 sets current to 2,
  // adds 20 to the total at 十, and finishes with 20+4 = 24.
  while (i < text.size() && current < 100000000 && total < 100000000) {
    bool matched = false;
    for (int d = 0; d < 10 && !matched; ++d) {
      if (At(text, i, kKanjiDigits[d])) {
        current = current * 10 + d;
        i += kKanjiDigits[d].size();
        matched = true;
      }
    }
    for (int p = 0, scale = 10; p < 3 && !matched; ++p, scale *= 10) {
      if (At(text, i, kKanjiPowers[p])) {
        // A power with no digit before it counts once, so 十 is 10 and 百二 is 102.
        total += (current == 0 ? 1 : current) * scale;
        current = 0;
        i += kKanjiPowers[p].size();
        matched = true;
      }
    }
    if (!matched) break;
    any = true;
  }
  // When neither kind of digit starts at `pos`, the result is nullopt.
  if (!any) return std::nullopt;
  n.value = total + current;
  n.end = i;
  n.kanji = true;
  return n;
}

std::optional<Floor> ReadFloor(std::string_view text) {
  Floor f;
  std::size_t i = 0;
  if (At(text, 0, kChika)) {
    f.basement = true;
    i = kChika.size();
  } else if (At(text, 0, "B")) {
    f.basement = true;
    i = 1;
  }
  const std::optional<Number> n = ReadNumber(text, i);
  // No building has a hundred floors, and nobody writes a floor with a leading zero: so that
  // サンシャイン6045階, typed without its space, ends with the floor 45.
  if (!n || n->value <= 0 || n->value > 99 || (!n->kanji && text[i] == '0')) return std::nullopt;
  const std::string_view mark = text.substr(n->end);
  // The mark must be the whole remainder of the text: "45階" reads as a floor, but "45階東" does not.
  const bool marked = mark == kKai || mark == "F";
  // An unmarked number counts only after a basement prefix, as in B1. A bare 45 is not a floor.
  if (!(marked || (f.basement && mark.empty()))) return std::nullopt;
  // A kanji number always needs its mark, so 地下一 alone is not a floor.
  if (n->kanji && !marked) return std::nullopt;
  f.floor = static_cast<int>(n->value);
  return f;
}

std::size_t FloorStart(std::string_view text) {
  // Each character boundary is tried, from the start of the text. For サンシャイン6045階, the position at
  // 6 reads 6045, which is over 99, and the 0 is a leading zero, so the floor starts at the 4.
  for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) {
    if (ReadFloor(text.substr(i))) return i;
  }
  return text.size();
}

Marked ReadMark(std::string_view text, std::size_t pos) {
  for (const MarkWord& m : kMarks) {
    // The first entry that matches wins, which is why kMarks lists the longer words first.
    if (At(text, pos, m.word)) return {m.mark, pos + m.word.size()};
  }
  return {NumberMark::None, pos};
}

bool EndsWith(std::string_view text, std::string_view word) {
  if (word.size() > text.size()) return false;
  const std::size_t start = text.size() - word.size();
  std::size_t i = 0;
  while (i < start) i += CharLengthAt(text, i);
  return i == start && text.substr(start) == word;
}

std::size_t Find(std::string_view text, std::string_view word, std::size_t from) {
  for (std::size_t i = from; i < text.size(); i += CharLengthAt(text, i)) {
    if (At(text, i, word)) return i;
  }
  return std::string_view::npos;
}

}  // namespace pomaret::rest_text
