// A small valid index set, built once per fuzzing process into a directory of its own, and the
// queries that between them run every search of the grid over it.
#pragma once

#include <string>
#include <vector>

namespace pomaret::fuzz {

// The directory holding the set (and its CSV inputs); aborts when the set cannot be built, since
// then no input could tell anything.
const std::string& SmallIndexSetDir();

// A fresh directory of this process for files a target writes per input.
std::string ScratchDir(const std::string& name);

struct GridQuery {
  std::string data, code, pref, city, place;  // code page 932
};
// One query per search path: the prefecture list, codes whole and partial, a whole address, and
// the area and name searches with kana and kanji parts.
const std::vector<GridQuery>& EverySearch();

void WriteBytes(const std::string& path, const std::string& bytes);

}  // namespace pomaret::fuzz
