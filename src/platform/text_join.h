// Joining code page 932 texts that may end in half a character: a field cut inside a double-byte
// character keeps that character's lead byte as its last byte.
#pragma once

#include <string>
#include <string_view>

namespace pomaret {

// True when `text`, read character by character from its start, ends in a lead byte whose trail
// byte is missing.
bool EndsInLoneLeadByte(std::string_view text);

// Appends `part` to `text`. A lone lead byte at the end of `text` would pair with the first byte of
// `part` into a character neither of them holds, so it is dropped first; an empty `part` joins
// nothing and leaves `text` as it is.
void AppendAtCharBoundary(std::string& text, std::string_view part);

}  // namespace pomaret
