// The space removal every typed, dropped or pasted search text goes through.
#pragma once

#include <string>

namespace pomaret {

// Removes every full-width space (0x81 0x40 on a character boundary) and every half-width space
// from `text`, in place, in one pass; nothing else changes.
void Sub_DeleteSpace(std::string& text);

}  // namespace pomaret
