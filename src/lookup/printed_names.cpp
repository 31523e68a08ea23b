/*
 * Rewrites place names into the other forms the data may print them in. Digits before 条 or 線
 * become kanji numerals or full-width digits, half-width small kana become large, and the ke
 * letters are swapped for one another. The Letters strings are code-page-932 encodings built once
 * by L(), each letter two bytes, and every function here indexes them on that basis.
 * NumeralsAsKanji and NumeralsAsDigits both scan one run of numerals at a time and rewrite it only
 * when 条 or 線 follows it. PrintedForms combines them with OfficeNameKey, LargeKana and
 * FoldNameLetters into a deduplicated list of forms to search.
 */
#include "lookup/printed_names.h"

#include <algorithm>
#include <array>

#include "index/office_keys.h"
#include "lookup/address_names.h"
#include "platform/codepage.h"

namespace pomaret {

namespace {

// Each kanji here is two bytes in code page 932, so the numeral for d sits at byte offset 2*d in
// `numerals`.
struct Letters {
  std::string jou = Utf8ToCp932("条");
  std::string sen = Utf8ToCp932("線");
  std::string numerals = Utf8ToCp932("〇一二三四五六七八九");
  std::string ten = Utf8ToCp932("十");
  std::string hundred = Utf8ToCp932("百");
  std::string thousand = Utf8ToCp932("千");
  // The letters printed interchangeably in names (霞ヶ関, 霞ケ関, 霞が関).
  std::array<std::string, 5> ke = {Utf8ToCp932("ヶ"), Utf8ToCp932("ケ"), Utf8ToCp932("が"),
                                   Utf8ToCp932("ヵ"), Utf8ToCp932("カ")};
};

const Letters& L() {
  // A function-local static, so the conversions run once, on the first call, and every caller
  // shares the result.
  static const Letters letters;
  return letters;
}

// The digit at `i` (ASCII, or full-width ０ 0x824F to ９ 0x8258) and its width; width 0 for none.
std::pair<int, std::size_t> DigitAt(std::string_view s, std::size_t i) {
  // The caller must keep `i` below s.size(). A 0x82 lead byte whose trail lies outside 0x4F to
  // 0x58 is not a digit, and the result is width 0.
  const auto b = static_cast<unsigned char>(s[i]);
  if (b >= '0' && b <= '9') return {b - '0', 1};
  if (b == 0x82 && i + 1 < s.size()) {
    const auto t = static_cast<unsigned char>(s[i + 1]);
    if (t >= 0x4F && t <= 0x58) return {t - 0x4F, 2};
  }
  return {0, 0};
}

// Builds the numeral place by place, for values up to 9999. Zero digits are skipped, and a digit
// of 1 before a unit is left out, so 21 gives 二十一, 110 gives 百十 and 1005 gives 千五. A value of
// 10000 or more loses its top digits, because each place is taken modulo 10.
std::string Kanji(int n) {
  const Letters& l = L();
  auto digit = [&](int d) { return l.numerals.substr(d * 2, 2); };
  if (n == 0) return digit(0);
  std::string out;
  const std::pair<int, const std::string*> places[] = {
      {1000, &l.thousand}, {100, &l.hundred}, {10, &l.ten}};
  for (const auto& [unit, sign] : places) {
    const int d = n / unit % 10;
    if (d == 0) continue;
    if (d > 1) out += digit(d);
    out += *sign;
  }
  if (n % 10 != 0) out += digit(n % 10);
  return out;
}

// `i` may equal s.size(), but must not pass it, since substr throws beyond the end. A word that
// would run past the end never matches.
bool At(std::string_view s, std::size_t i, std::string_view word) {
  return s.substr(i, word.size()) == word;
}

}  // namespace

std::string NumeralsAsKanji(std::string_view text, std::vector<std::size_t>* origin) {
  const Letters& l = L();
  std::string out;
  std::vector<std::size_t> outOrigin;
  const auto keep = [&](std::size_t from, std::size_t to) {
    out.append(text.substr(from, to - from));
    // `origin`, when given, must hold an entry for each byte of `text`, because it is indexed with
    // the same byte positions.
    if (origin) outOrigin.insert(outOrigin.end(), origin->begin() + from, origin->begin() + to);
  };
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = i;
    int value = 0, digits = 0;
    while (end < text.size()) {
      const auto [d, width] = DigitAt(text, end);
      if (width == 0) break;
      // Digits past the fourth are still consumed, though the value stops growing. The run then
      // fails the four-digit test and is kept whole, so "12345条" never becomes "1" plus 二千三百四十五条.
      if (++digits <= 4) value = value * 10 + d;
      end += width;
    }
    // For example, 北1条西 reads the run "1" with value 1, finds 条 right after it, and writes 一.
    if (digits > 0 && digits <= 4 && (At(text, end, l.jou) || At(text, end, l.sen))) {
      const std::string kanji = Kanji(value);
      out += kanji;
      // Every byte of the new numeral maps to the origin of the run's first digit, whatever the
      // run's length.
      if (origin) outOrigin.insert(outOrigin.end(), kanji.size(), (*origin)[i]);
      i = end;
    } else if (digits > 0) {
      // A run that is not converted is copied whole, and scanning resumes after it, so no later
      // digit of the run starts a new run.
      keep(i, end);
      i = end;
    } else {
      const std::size_t width = CharLengthAt(text, i);
      keep(i, i + width);
      i += width;
    }
  }
  // The origins are replaced only at the end, because `keep` reads the caller's vector while the
  // new one is being built.
  if (origin) *origin = std::move(outOrigin);
  return out;
}

std::string NumeralsAsDigits(std::string_view text) {
  const Letters& l = L();
  // The value of the kanji numeral at `i`: 0-9 for a digit, 10, 100 or 1000 for a unit, -1 for
  // none.
  auto numeralAt = [&](std::size_t i) {
    // A kanji numeral needs two bytes, so a lone last byte never matches.
    if (i + 1 >= text.size()) return -1;
    const std::string_view c = text.substr(i, 2);
    const std::size_t d = l.numerals.find(c);
    // Only even offsets count: a match at an odd offset would straddle the trail of one numeral
    // and the lead of the next.
    if (d != std::string::npos && d % 2 == 0) return static_cast<int>(d / 2);
    if (c == l.ten) return 10;
    if (c == l.hundred) return 100;
    if (c == l.thousand) return 1000;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = i;
    int total = 0, digit = -1, count = 0;
    // The loop stops at the first letter that is not a numeral. It also stops when a ninth numeral
    // is counted, and that numeral is not consumed.
    for (int v; (v = numeralAt(end)) >= 0 && ++count <= 8; end += 2) {
      if (v < 10) {
        // Digits are gathered as positional figures, so 一〇五 builds 1, then 10, then 105.
        digit = digit < 0 ? v : digit * 10 + v;
      } else {
        // A unit multiplies the pending digit, or 1 when there is none. So 二十一 adds 2×10 to the
        // total and then leaves the digit 1 pending, and 十 alone adds 10.
        total += (digit < 0 ? 1 : digit) * v;
        digit = -1;
      }
    }
    if (count > 0 && count <= 8 && (At(text, end, l.jou) || At(text, end, l.sen))) {
      // The pending digit is added at the end. It is -1 after a trailing unit, as in 二十, and max
      // turns that into 0.
      total += std::max(digit, 0);
      // Each ASCII digit of the total becomes its full-width form, 0x82 followed by 0x4F plus the
      // digit. So 21 is written as ２１.
      for (const char d : std::to_string(total)) out += {'\x82', static_cast<char>(0x4F + d - '0')};
      i = end;
    } else {
      // A run that is not converted is copied whole. Otherwise one character is copied, its length
      // clamped to the bytes left, so a lead byte at the very end does not read past the text.
      const std::size_t width =
          end > i ? end - i
                  : std::min(text.size() - i, CharLength(static_cast<unsigned char>(text[i])));
      out.append(text.substr(i, width));
      i += width;
    }
  }
  return out;
}

std::string LargeKana(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size();) {
    const auto b = static_cast<unsigned char>(out[i]);
    // ｧｨｩｪｫ 0xA7-0xAB -> ｱｲｳｴｵ 0xB1-0xB5; ｬｭｮ 0xAC-0xAE -> ﾔﾕﾖ 0xD4-0xD6; ｯ 0xAF -> ﾂ 0xC2.
    if (b >= 0xA7 && b <= 0xAB) out[i] = static_cast<char>(b + 0x0A);
    if (b >= 0xAC && b <= 0xAE) out[i] = static_cast<char>(b + 0x28);
    if (b == 0xAF) out[i] = static_cast<char>(0xC2);
    // Stepping by the length of the whole character keeps the trail bytes of double-byte letters
    // untouched, even where they fall in 0xA7 to 0xAF.
    i += CharLength(b);
  }
  return out;
}

std::string FoldPrinted(std::string_view text) { return LargeKana(FoldNameLetters(text)); }

std::vector<std::string> PrintedForms(std::string_view typed) {
  std::vector<std::string> forms;
  auto add = [&](std::string form) {
    // A form is dropped when it is empty, when it equals what was typed, or when it is already
    // listed, so the first occurrence fixes its place in the order.
    if (!form.empty() && form != typed &&
        std::find(forms.begin(), forms.end(), form) == forms.end())
      forms.push_back(std::move(form));
  };
  // The kanji-numeral form comes first, and it is also the base the ke variants are built on.
  const std::string base = LargeKana(OfficeNameKey(NumeralsAsKanji(typed)));
  add(base);
  add(LargeKana(OfficeNameKey(NumeralsAsDigits(typed))));
  // Where the letter stands: the folded form has ケ in each of its places.
  const std::string folded = FoldNameLetters(base);
  const std::string& ke = L().ke[1];
  std::vector<std::size_t> at;
  // The bound `i + 1 < size` holds because each ke letter takes two bytes.
  for (std::size_t i = 0; i + 1 < folded.size();
       i += CharLength(static_cast<unsigned char>(folded[i]))) {
    if (At(folded, i, ke)) at.push_back(i);
  }
  // Without a ke letter, only the two numeral forms remain.
  if (at.empty()) return forms;
  for (const std::string& letter : L().ke) {
    std::string form = base;
    // Every ke letter is two bytes, so replacing one keeps the later positions valid. For 霞ヶ関,
    // this gives 霞ヶ関, 霞ケ関, 霞が関, 霞ヵ関 and 霞カ関, less any form that equals the typed name or an
    // earlier form.
    for (const std::size_t i : at) form.replace(i, 2, letter);
    add(std::move(form));
  }
  return forms;
}

}  // namespace pomaret
