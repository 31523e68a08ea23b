// Japan Post's notes inside town-area names, and the names an address on a form takes instead.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pomaret {

// The town names of consecutive data lines that share one postal code, in the data's order, each
// without its notes: a parenthesised note goes (a floor, such as （１階）, stays, without its
// brackets); a line that goes on with the note the line before left open takes the name of the line
// that opened it; 「以下に掲載がない場合」, 「…の次に番地がくる場合」 and 「<municipality>一円」
// give the empty name, so that the address is the municipality alone. `municipality` is the lines'
// municipality name as the data writes it.
std::vector<std::string> TownNamesWithoutNotes(const std::vector<std::string>& towns,
                                               std::string_view municipality);

// True for 「以下に掲載がない場合」: the row of a municipality's addresses that no other row
// lists, which names no town.
bool IsCatchAllTown(std::string_view town);

// True when `town` holds a bracket of a note, opening or closing: a line where the walk back over
// the lines before a town can stop, since the note state after it is known.
bool HoldsNoteBracket(std::string_view town);

// The note a data line holds beside its town's name, brackets left out: what stands inside them
// (from the opening one to the line's end when the note goes on), before the closing bracket of a
// note the line before opened, or the whole line when it holds no name of its own (`withoutNotes`
// is the line's name as TownNamesWithoutNotes gives it). Empty when the line holds no note.
std::string NoteOfTown(std::string_view town, std::string_view withoutNotes);

}  // namespace pomaret
