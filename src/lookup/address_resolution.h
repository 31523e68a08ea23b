// What the last refresh understood of its query: the parts it searched, the rest of the address it
// did not use, how the first row was chosen, and whether that choice is the only good one. Every
// front end reads it from the grid after a refresh (the window's hint, find --json, the batch).
#pragma once

#include <string>
#include <string_view>

namespace pomaret {

enum class MatchKind {
  Nothing,        // the search listed nothing
  Listing,        // no query: the prefectures, or a drill-down listing
  Code,           // a postal code or its first digits
  ExactTown,      // a town area whose name is the typed place
  TownByNote,     // a town area chosen by its note (丁目, 番地, a building's floor, a street)
  ShortenedTown,  // a town area found by a shortened or otherwise re-read place
  Reading,        // a reading typed in kana
  MunicipalityOnly,  // the address named a municipality and no place in it
  Office,            // a large business office by its name
  OldMunicipality,   // a town area found through a municipality that is gone (与野市)
  Variant,           // a town area found through another form of a character of a name
  Corrected,         // a town area whose name is one character edit away from the typed one
  WardAlone,         // a town area of a ward written without its city (中区丸の内)
  OfficeNamed,       // an office whose name the address wrote before or after it, or shortened
  Invalid,           // the input could not be searched at all (batch rows, HTTP requests)
};

// The stable English name of a kind, as the named answer writes it ("exact_town", ...).
std::string_view MatchKindName(MatchKind kind);

struct AddressResolution {
  // Code page 932, as the grid holds its parts.
  std::string prefecture;
  std::string municipality;
  std::string place;
  // The part of the typed address that chose no row by name: block numbers, building, floor, as
  // typed (code page 932).
  std::string rest;
  MatchKind kind = MatchKind::Nothing;
  // Rows as good as the first one (1 when the first row is the only good one; 0 when nothing was
  // found).
  int goodRows = 0;
  // A postal code typed before the address (a letterhead) that is not the first row's: the
  // address decided.
  bool codeDisagrees = false;
  // The address named a place after its municipality that none of the municipality's town areas
  // holds, however it was read: the rows are the municipality's, to pick from.
  bool placeNotFound = false;
  // How names the typed address does not write as the data does were read, for the answer to say
  // what to check (code page 932, 「旧 与野市 を さいたま市 として検索」); empty when it writes
  // them so.
  std::string readAs{};
  // The address named a building that none of the rows is: the first row is its town's.
  bool buildingNotFound = false;
  bool ambiguous() const { return goodRows > 1; }
};

}  // namespace pomaret
