// The pure text rules behind the grid's address split and kana test, on code-page-932 bytes.
#pragma once

#include <string>
#include <string_view>

namespace pomaret {

struct AddressParts {
  std::string todoufuken;
  std::string sichoson;
  std::string kobetu;
};

// Splits a whole address into prefecture, municipality and place by the suffix characters, the
// place cut before the first digit or half-width space. Overwrites the first two parts; leaves
// `kobetu` as it was when the cut lies inside the municipality part.
void SplitAddress(std::string_view text, AddressParts& parts);

// True when every byte is a half-width katakana without punctuation (0xA6-0xDF) or an ASCII digit;
// true for the empty text.
bool IsKanaText(std::string_view text);

}  // namespace pomaret
