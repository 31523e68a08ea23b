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
  // The same for a `place` that no town area holds as typed, both read through FoldVariants: the
  // spelling of the town area that holds it with other forms of its characters.
  virtual std::optional<std::string> TownHoldingVariant(std::uint32_t municipality,
                                                        std::string_view place) = 0;
  // For a `place` that no town area of the municipality holds as typed: the beginnings of its
  // town area names, as they spell them, that are one character edit away from it (a character
  // replaced, missing, doubled or added), each once. None by default: a set that cannot tell
  // corrects nothing.
  virtual std::vector<std::string> TownsOneEditAway(std::uint32_t /*municipality*/,
                                                    std::string_view /*place*/) {
    return {};
  }
};

// True when code-page-932 texts `a` and `b` differ by one character replaced, dropped or added
// (a doubled character is one added); characters, never bytes.
bool OneEditApart(std::string_view a, std::string_view b);

// The beginning of `name`, at least two characters long, that is one edit away from `typed` and
// is no beginning of it (a longer text cut short is the shortening's, not a typo); the longest such
// when several are. Empty when none is.
std::string BeginningOneEditAway(std::string_view name, std::string_view typed);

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
  // How many of the place and otherPlaces, from the first, are the split's own places as typed:
  // the rest are re-readings of them (a ward that is gone taken away, a printed form).
  std::size_t placesAsSplit = 0;
  // The parts as the suffix split cut them: what the search shows when nothing is found.
  AddressParts asSplit;
  // The town names equally near a mistyped place, when more than one is: the place is the first,
  // and the search lists the rows of each.
  std::vector<std::string> nearPlaces;
  // The rest as the resolver read it (parts.rest is as typed): what the notes are fitted to.
  std::string readRest;
};

// The text an address is read in: white space of every kind removed, half-width Latin letters as
// the data's full-width ones, compatibility ideographs as their unified forms (code page 932).
// `origin`, when given, gets for each byte of the result where its character begins in `text`.
std::string AddressAsWritten(std::string_view text, std::vector<std::size_t>* origin = nullptr);

// Splits `text` (a free text that is no postal code, code page 932) into the parts to search. The
// suffix split stays where it cut out known names whose town areas hold the place; otherwise the
// split by the known names, the place taken as typed, as printed, without an inner 字 or a ward
// that is gone, with other forms of its characters, and last shortened. `typed` is the text as the
// user gave it, before its spaces were removed (empty: `text` itself): the rest is the end of it,
// unchanged.
ResolvedAddress ResolveAddress(std::string_view text, const AddressNames& names,
                               TownAreaNames& towns, std::string_view typed = {});

// The same text read where it names no municipality as the data writes it: a prefecture or a
// municipality written with other forms of its characters, or a municipality that is gone read as
// what it became. For the search to try when the text as written lists nothing; none when the
// text names nothing otherwise. Its readAs says what was read.
std::optional<ResolvedAddress> ResolveOtherwise(std::string_view text, const AddressNames& names,
                                                TownAreaNames& towns, std::string_view typed = {});

}  // namespace pomaret
