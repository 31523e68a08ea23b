// The texts the shown code and address are handed on as: the five copy forms, and the same joins
// for a drag.
#pragma once

#include <string>

namespace pomaret {

inline constexpr char kPostalMark[] = "\x81\xA7";      // 〒
inline constexpr char kFullWidthSpace[] = "\x81\x40";  // 　

enum class CopyForm { Address, Code, CodeAndAddress, MarkAndCode, MarkCodeAndAddress };

bool HasCode(CopyForm f);
bool HasAddress(CopyForm f);

// The text of a form; the separators stay when a field is empty, so the user sees what is missing.
// A lone lead byte left by a cut field is dropped at each join.
std::string FormText(CopyForm form, const std::string& code, const std::string& address);

}  // namespace pomaret
