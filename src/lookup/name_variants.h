// Characters a name is written with in more than one way: old and new kanji forms, simplified and
// traditional ones, kana that stand for each other in names (ヶ, ケ and が; ノ and の; small and
// large kana) and characters people confuse. Every character of one class reads as one form, so
// that two spellings of a name compare equal once both are folded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pomaret {

enum class VariantSource { Kanjidic2, Unihan, Both, Kana, Confused };

// `text` (code page 932) with every character that has variants written as its class's form.
// Only double-byte characters have variants, so every character keeps its length and positions
// stay where they were.
std::string FoldVariants(std::string_view text);

// True when `text` holds a character that has variants: when FoldVariants may change it.
bool HasVariants(std::string_view text);

// How many pairs of the table came from `source`.
std::size_t VariantPairCount(VariantSource source);

// Every pair of the table, both forms in code page 932, with where it came from.
struct VariantPairCp932 {
  std::string a, b;
  VariantSource source;
};
std::vector<VariantPairCp932> VariantPairs();

}  // namespace pomaret
