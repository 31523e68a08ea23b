// The resolver's question answered from an open index set: the town areas of each municipality
// read when the resolver asks about it, and once read whole, kept for the set's life.
#pragma once

#include <unordered_map>
#include <unordered_set>

#include "index/index_readers.h"
#include "lookup/address_resolver.h"

namespace pomaret {

class IndexTownAreas final : public TownAreaNames {
 public:
  explicit IndexTownAreas(IndexReaders& readers) : readers_(readers) {}

  std::optional<std::string> TownHolding(std::uint32_t municipality,
                                         std::string_view place) override;
  std::optional<std::string> TownHoldingVariant(std::uint32_t municipality,
                                                std::string_view place) override;
  std::vector<std::string> TownsOneEditAway(std::uint32_t municipality,
                                            std::string_view place) override;

 private:
  struct TownName {
    std::string name, reading, foldedName, foldedReading, variantName;
    bool office = false;  // a large business office's entry, named after the office
  };
  IndexReaders& readers_;
  std::unordered_map<std::uint32_t, std::vector<TownName>> towns_;
  std::unordered_set<std::uint32_t> folded_;   // municipalities whose printed forms are made
  std::unordered_set<std::uint32_t> variant_;  // and whose variant forms are made
};

}  // namespace pomaret
