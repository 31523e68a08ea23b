// The texts the chosen code and address are handed on as: the five copy forms, and the same joins
// for a drag.
#pragma once

#include <string>

namespace pomaret {

inline constexpr char kPostalMark[] = "\x81\xA7";      // 〒
inline constexpr char kFullWidthSpace[] = "\x81\x40";  // 　

// What a form holds, in this order: the mark 〒, the code, a full-width space when it holds both
// code and address, the address.
struct CopyForm {
  bool mark = false;
  bool code = false;
  bool address = false;
};

// The text of a form; the separators stay when a text is empty, so the user sees what is missing.
// A lone lead byte left by a cut text is dropped at each join.
std::string FormText(CopyForm form, const std::string& code, const std::string& address);

}  // namespace pomaret
