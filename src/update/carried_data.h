// The published archives the programs carry, found relative to the running program so that a
// build tree, an installed package and a package unpacked anywhere all find their own copy.
#pragma once

#include <string>

namespace pomaret {

// The folder holding the carried ken_all.zip for a program in `programDir`: `data/` beside it (the
// build tree), else `../share/pomaret/data` (an installation under any prefix), else
// `../../share/pomaret/data` (a program in `libexec/pomaret/` of one); empty when none.
std::string CarriedDataDirFor(const std::string& programDir);

// The same for the running program.
std::string CarriedDataDir();

}  // namespace pomaret
