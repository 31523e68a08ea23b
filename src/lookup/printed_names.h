// Names as they are printed on cards and letterheads rather than as the data writes them. Tried
// only after a name as typed lists nothing, so a name that exists is always found as typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pomaret {

// Every run of ASCII or full-width digits that stands right before 条 or 線 written in kanji
// numerals, as the data writes such names (北1条西 -> 北一条西, 21線 -> 二十一線); other digits,
// such as block numbers, stay. Runs longer than four digits stay too. With `origin` (a position
// in some other text for each byte of `text`), it is made the same for the text returned: a
// numeral written anew stands where its digits began.
std::string NumeralsAsKanji(std::string_view text, std::vector<std::size_t>* origin = nullptr);

// The other way round: every run of kanji numerals right before 条 or 線 in full-width digits, as
// a few towns write their names (旭川市１条通, 江別市１条); runs longer than eight letters stay.
std::string NumeralsAsDigits(std::string_view text);

// The half-width small kana ｧｨｩｪｫｯｬｭｮ as their large forms: town readings are published with the
// small ones, office readings with the large ones.
std::string LargeKana(std::string_view text);

// The form two names are compared in when they are compared as printed: ヶ, ケ, が, ヵ and カ as
// one letter (FoldNameLetters) and small kana as large.
std::string FoldPrinted(std::string_view text);

// Other ways the data may write the name `typed`, in the order to try them; never `typed` itself
// and never empty. First the name with its numerals before 条 or 線 in kanji, the legal-entity
// words of an office taken out (OfficeNameKey) and small kana made large; then the same with
// those numerals in full-width digits; then the first form with every ヶ, ケ, が, ヵ and カ
// written as each of them in turn.
std::vector<std::string> PrintedForms(std::string_view typed);

}  // namespace pomaret
