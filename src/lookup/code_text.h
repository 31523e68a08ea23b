// A postal code as people type or paste it: through an input method in full-width digits, with
// the 〒 mark of a printed address, with spaces to read it more easily.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pomaret {

// The code `text` spells, as ASCII digits and hyphens: spaces removed, a leading 〒 dropped,
// full-width digits as digits, －, ‐ and - as a hyphen, and ー as a hyphen where it follows a
// digit. A text that spells no code (no digit, or any other character) comes back with only
// its spaces removed.
std::string CodeAsTyped(std::string_view text);

struct LeadingCode {
  std::string digits;   // 3, 5 or 7 ASCII digits
  std::size_t end = 0;  // where the address after the code begins in the text
};

// The postal code a letterhead puts before an address (code page 932): a 〒 or not, 3, 5 or 7
// digits, ASCII or full-width, a hyphen of any kind or a space after the third, spaces before
// the address. None unless an address follows: a text that is only a code is no letterhead, nor
// digits that go on as block numbers (1234-5).
std::optional<LeadingCode> LetterheadCode(std::string_view text);

// `code` as the grid shows a code typed: 530, 530-00, 530-0002.
std::string ShownCode(std::string_view digits);

}  // namespace pomaret
