// Readings typed through an input method (hiragana, full-width katakana) and their form in the
// index files: half-width katakana with the voiced marks as separate characters.
#pragma once

#include <string>
#include <string_view>

namespace pomaret {

// True when `text` holds at least one hiragana or full-width katakana and no double-byte
// character other than kana, the long-vowel and voiced marks, full-width digits and hyphens:
// text that can only be meant as a reading. Single-byte characters may stand anywhere.
bool IsFullWidthReading(std::string_view text);

// Every hiragana and full-width katakana (and the long-vowel, voiced and middle-dot marks) as the
// half-width katakana the data spells readings with, a voiced letter as its letter and mark
// (ガ -> ｶﾞ); every other character unchanged.
std::string ToHalfWidthKana(std::string_view text);

// The other way: every half-width katakana as its full-width form, a letter and its voiced mark as
// one letter (ｶﾞ -> ガ); every other character unchanged.
std::string ToFullWidthKatakana(std::string_view text);

}  // namespace pomaret
