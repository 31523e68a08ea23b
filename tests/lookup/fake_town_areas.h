// Town areas for the resolver's tests without index files: each municipality's towns as a list,
// asked as the index would be, and how many questions were put to them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/address_resolver.h"
#include "lookup/name_variants.h"

namespace pomaret::test {

// Each lookup scans only the list kept under the given municipality number and adds one to
// questions, whether or not anything is found.
class FakeTowns : public TownAreaNames {
 public:
  // Keyed by the number the fixture gives each municipality; operator[] adds an empty list for an
  // unknown number, so that number then finds nothing.
  std::map<std::uint32_t, std::vector<std::string>> towns;
  int questions = 0;
  std::optional<std::string> TownHolding(std::uint32_t municipality,
                                         std::string_view place) override {
    ++questions;
    for (const std::string& town : towns[municipality]) {
      const std::size_t at = town.find(place);
      // The place may sit anywhere in a town name, and the first town in list order wins: in 品川区's
      // {上大崎, 大崎, 大井}, 崎 comes back from 上大崎.
      if (at != std::string::npos) return town.substr(at, place.size());
    }
    return std::nullopt;
  }
  std::optional<std::string> TownHoldingVariant(std::uint32_t municipality,
                                                std::string_view place) override {
    ++questions;
    for (const std::string& town : towns[municipality]) {
      // Both sides are folded only to find the offset; the town's own bytes at that offset, as
      // long as the place, are what comes back, so 舟屋町 yields 船屋町.
      const std::size_t at = FoldVariants(town).find(FoldVariants(place));
      if (at != std::string::npos) return town.substr(at, place.size());
    }
    return std::nullopt;
  }
  std::vector<std::string> TownsOneEditAway(std::uint32_t municipality,
                                            std::string_view place) override {
    ++questions;
    std::vector<std::string> out;
    for (const std::string& town : towns[municipality]) {
      // Duplicates are dropped in list order: 網島 near both 綱島東 and 綱島西 gives 綱島 once.
      const std::string near = BeginningOneEditAway(town, place);
      if (!near.empty() && std::find(out.begin(), out.end(), near) == out.end()) {
        out.push_back(near);
      }
    }
    return out;
  }
};

}  // namespace pomaret::test
