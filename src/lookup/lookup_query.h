// The one query type every front end hands to the lookup grid: the window, pomaret-cli and any
// later one. It takes the text as the user gave it, normalises it once, and sets the grid's query
// properties the way the kind of query asks for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pomaret {

class TYubinGrid;

class LookupQuery {
 public:
  // The unfiltered listing of the prefectures: every property empty.
  static LookupQuery Listing();
  // A postal code or a whole address typed into the free-text field: spaces removed, a code as
  // typed read as the code it spells (CodeAsTyped). Only SakuinData is set; a whole address is
  // split by the grid.
  static LookupQuery FreeText(std::string_view text);
  // The same for a dropped or pasted text, first trimmed of bytes 0x00-0x20 at both ends.
  static LookupQuery DroppedText(std::string_view text);
  // A postal code or its first digits, read as CodeAsTyped does; every other property empty.
  static LookupQuery Code(std::string_view code);
  // The area search from three typed parts: spaces removed, SakuinData and SakuinBango empty.
  static LookupQuery Area(std::string_view pref, std::string_view city, std::string_view place);
  // A drill-down from a chosen row: its prefecture and municipality as the grid showed them,
  // SakuinData empty, SakuinBango and the place left as they are.
  static LookupQuery Drill(std::string pref, std::string city);
  // One level up from the filters the area fields show: without the place, else without the
  // municipality, else without the prefecture. SakuinData and SakuinBango empty.
  static LookupQuery LevelUp(std::string pref, std::string city, std::string place);

  // The normalised free text or code (empty for the other kinds): what the window shows back when
  // it found nothing.
  const std::string& Text() const { return text_; }

  // Sets the properties this query owns and leaves the others as they are.
  void ApplyTo(TYubinGrid& grid) const;

 private:
  std::optional<std::string> data_, code_, pref_, city_, place_;
  std::string text_;
  // The free text as given, before its spaces were removed.
  std::string typed_;
};

}  // namespace pomaret
