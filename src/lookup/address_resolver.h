// Understanding a whole address typed as one text, as a pure step: the parts the searches take,
// the rest of the address they do not use, and how the place was found. It asks the index set
// one question only (TownAreaNames), so it runs without index files behind a fake.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/address_names.h"
#include "lookup/address_resolution.h"
#include "lookup/address_split.h"

namespace pomaret {

// Which town areas of a municipality have a name.
class TownAreaNames {
 public:
  virtual ~TownAreaNames() = default;
  // `place` as the first town area of municipality `municipality` (its record number) that holds
  // it spells it: compared as printed (FoldPrinted), with the readings when `place` is a
  // half-width reading. None when no town area of the municipality holds it.
  virtual std::optional<std::string> TownHolding(std::uint32_t municipality,
                                                 std::string_view place) = 0;
};

struct ResolvedAddress {
  // The parts to search, the rest and the kind; goodRows is left to the search's rows.
  AddressResolution parts;
  // The postal code a letterhead put before the address, as its 3, 5 or 7 ASCII
  // digits; empty when none.
  std::string code;
  // The street part of a Kyoto address (烏丸通御池下る), set aside before the town after it; empty
  // when none.
  std::string streets;
  // Places to try in turn across the country when the place part lists nothing there: a place
  // named without its municipality.
  std::vector<std::string> otherPlaces;
  // The parts as the suffix split cut them: what the search shows when nothing is found.
  AddressParts asSplit;
};

// The text an address is read in: white space of every kind removed, half-width Latin letters as
// the data's full-width ones, compatibility ideographs as their unified forms (code page 932).
std::string AddressAsWritten(std::string_view text);

// Splits `text` (a free text that is no postal code, code page 932) into the parts to search. The
// suffix split stays where it cut out known names whose town areas hold the place; otherwise the
// split by the known names, the place taken as typed, as printed, without an inner 字 or a ward
// that is gone, with a variant ideograph, and last shortened.
ResolvedAddress ResolveAddress(std::string_view text, const AddressNames& names,
                               TownAreaNames& towns);

}  // namespace pomaret
