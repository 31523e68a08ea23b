// A postal code as people type or paste it: through an input method in full-width digits, with
// the 〒 mark of a printed address, with spaces to read it more easily.
#pragma once

#include <string>
#include <string_view>

namespace pomaret {

// The code `text` spells, as ASCII digits and hyphens: spaces removed, a leading 〒 dropped,
// full-width digits as digits, －, ‐ and - as a hyphen, and ー as a hyphen where it follows a
// digit. A text that spells no code (no digit, or any other character) comes back with only
// its spaces removed.
std::string CodeAsTyped(std::string_view text);

}  // namespace pomaret
