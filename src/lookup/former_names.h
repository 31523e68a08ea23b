// Municipalities that no longer exist and what each became, from Japan Post's municipality change
// pages (data/municipal-changes, read into the program when it is built): 2001 to 2019.
#pragma once

#include <span>

namespace pomaret {

struct FormerMunicipality {
  // UTF-8, as the table writes them; `before` with its county where it had one. `after` is the
  // name on the day of the change, which may have changed again: a caller follows the chain.
  const char* prefecture;
  const char* before;
  const char* afterPrefecture;
  const char* after;
};

std::span<const FormerMunicipality> FormerMunicipalities();

}  // namespace pomaret
