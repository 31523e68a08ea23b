// A query typed outside the engine, in UTF-8, as the engine's code page 932: the one conversion
// every front end puts its queries through.
#pragma once

#include <string>
#include <string_view>

namespace pomaret {

// `utf8` (valid UTF-8) as code page 932. What code page 932 holds stays as typed. A character it
// lacks is folded first: a dash or minus sign between two digits (100–0005) becomes a hyphen, any
// other its compatibility form (NFKC: ﬁ is fi, ① is 1, Ｍ is M) where that form is code page 932
// text. What is still lacking is left out, and appended to `dropped` as typed.
std::string FoldQueryToCp932(std::string_view utf8, std::string& dropped);

}  // namespace pomaret
