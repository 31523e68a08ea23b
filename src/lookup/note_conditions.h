// The rest of a typed address (block numbers, building, floor) and the notes of the data's town
// areas read as conditions on it, so that the row whose note holds the address can come first.
// Pure text rules on code-page-932 bytes: no index, no grid.
//
// How a caller orders the rows of a whole-address search:
//   const AddressRest rest = ReadAddressRest(resolution.rest, streetPart);
//   for each row: FitNote(ReadTownNote(rowTownAsData, resolution.place), rest)
// A note split over several data lines is read from its lines joined, in the data's order. The
// fit ranks rows of one name: a Specific row goes first of all; among the rest, the rows whose
// name (without note) is the place come before names that only begin with it, and within each
// such group the fit orders (so 常盤（その他）, a catch-all, still comes before 常盤一条).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pomaret {

// What a number of the rest was written with: 1丁目, 2番地 or 2番, 3号, 第5地割, 2条, 3線.
enum class NumberMark { None, Choume, Banchi, Gou, Chiwari, Jou, Sen };

struct RestNumber {
  long value = 0;
  NumberMark mark = NumberMark::None;
};

// The rest of an address, read in every way people write it: ASCII, full-width and kanji digits
// (二十四丁目), 1-2-3, 1丁目2番3号, 1番地の2, 1番地2, floors as 45階, ４５Ｆ, 20F, B1, 地下1階.
// Texts are code page 932, "folded": full-width Latin letters and digits made half-width, letters
// upper case, white space dropped, dashes made '-' and wave dashes '~', so that a building typed
// either way compares equal to the data's.
struct AddressRest {
  std::vector<RestNumber> numbers;  // the block numbers, in the order written
  std::string text;      // the whole rest, folded: what a list of sub-areas in a note is tried on
  std::string tail;      // folded text after the block numbers (the whole text when there are
                         // none): the building and floor, read again once a building is known
  std::string building;  // `tail` without a floor at its end, as read without knowing any building
  int floor = 0;         // 45 for 45階, ４５Ｆ, 20F; for a basement (B1, 地下1階) the depth
  bool basement = false;
  std::string streets;  // a Kyoto street part (烏丸通御池下る), folded; empty when none

  bool HasFloor() const { return floor > 0; }
  // The 丁目: the number written with 丁目, else the first number when it is unmarked; -1 when
  // none.
  long Choume() const;
  // The 番地: the number written with 番地 or 番, else the first unmarked number that opens the
  // numbers or follows a 丁目, 地割, 条 or 線 (2丁目3-1: 3; 西6線80: 80); -1 when none.
  long Banchi() const;
  // The number after the 番地 (1723-3: 3), when it is unmarked or a 号; -1 when none.
  long BanchiSub() const;
  // The number written with `mark`; -1 when none.
  long Marked(NumberMark mark) const;
  // The number `k` places after the first (0: the second), when it is unmarked or a 番, 番地 or
  // 号 (2-3-1, 2-3番1号); -1 when none.
  long AfterFirst(std::size_t k) const;
};

// Reads the rest of an address (code page 932). `streets` is a street part the caller set aside
// from before the town (京都: 烏丸通御池下る虎屋町); a street part at the start of `rest` itself
// is found here.
AddressRest ReadAddressRest(std::string_view rest, std::string_view streets = {});

// How a town-area row fits a typed address, best first.
enum class NoteFit {
  Specific,  // the note (or the building in the row's name) holds the rest of the address
  Plain,     // no condition, or one the rest says nothing about (no number where the note wants
          // one); also a building's 地階・階層不明 row for a floor given, which the data may
          // not list, so it stays right after the floor's own row
  CatchAll,  // a note for what no other row holds: その他, 次のビルを除く, 以下に掲載がない場合,
             // a range "を除く" that does not exclude the address
  Fails,     // the rest contradicts the note: another 丁目, 番地, floor, building, street
};

// The form of a note, for counting and for tests; a note mixing forms takes its first condition's.
enum class NoteForm {
  None,    // the row has no note
  Choume,  // （１～１９丁目）（３、４丁目）（１丁目「１１を除く」）
  Banchi,  // （１～５００番地）（１５０～２００番地を除く）（２００番以上）（３７６－１０を除く）
  Chiwari,         // 第１地割, １９地割～２１地割 (岩手県), in the name or the note
  Lines,           // （１条～３条）（１～１２線）
  Floor,           // （４５階）: a building's floor
  FloorUnknown,    // （地階・階層不明）: a building, its floor not known
  OtherBuildings,  // （次のビルを除く）
  Others,          // （その他）
  NotListed,       // 以下に掲載がない場合
  Streets,         // 京都: （烏丸通御池下る、…西入、…東入）
  Areas,           // a list of the town's parts: （上勇知、下勇知、夕来）（１区）
  ChoumePart,  // （丁目）: the town's addresses written with a 丁目, beside a row for the rest
  BanchiPart,  // （番地）（大字）: the town's addresses written without a 丁目
  AfterMunicipality,  // 小菅村の次に１～６６３番地がくる場合: the 番地 typed right after the place
  Remark,  // a note that is no condition: it stays a remark
};

// The stable English name of a form ("choume", "banchi", ...), for the counts.
std::string_view NoteFormName(NoteForm form);

// A number range of a condition, both ends included; `to` is open-ended (以上) when LONG_MAX.
struct NumberRange {
  long from = 0;
  long to = 0;
  long fromSub = -1;  // 1723-3: the number after the hyphen, -1 when none (the whole 番地)
  long toSub = -1;
};

// One alternative of a condition: every part it names must hold.
struct NoteClause {
  std::string area;                   // a part of the town (folded), empty when none
  std::vector<NumberRange> choume;    // empty: any
  std::vector<NumberRange> banchi;    // empty: any
  std::vector<NumberRange> chiwari;   // empty: any
  std::vector<NumberRange> lines;     // 条 or 線; empty: any
  std::vector<NumberRange> excluded;  // 「…を除く」 inside the clause: 番地 that do not fit
};

// A town-area row read against the typed place.
struct TownNote {
  NoteForm form = NoteForm::None;
  std::string base;        // folded: the name without its note; for a building's row the
                           // typed place
  std::string building;    // folded: the row's name beyond the typed place when the row is a
                           // building's (it has a floor note); empty otherwise
  int floor = 0;           // Floor: the floor of the note; basements are not listed by the data
  bool excluding = false;  // the whole condition is "を除く": it fits what it does not name
  std::vector<NoteClause> clauses;   // alternatives; a fit of any one fits
  std::vector<std::string> streets;  // Streets: each street description, street-folded
  bool othersToo = false;  // the note lists その他 beside its parts: what fits none is caught
  std::vector<NumberRange> chiwari;  // 地割 the row's name holds (湯田１９地割～湯田２１地割)
  std::string nameBeyond;   // folded: the row's name beyond a place that only begins it (not a
                            // building's row): typed at the start of the rest, the row is named
                            // whole (第 and 5町内3番地 for 第５町内（３）)
  std::string placeBeyond;  // folded: the typed place beyond the row's name, read as the start
                            // of the rest (抜海村上勇知 for the row 抜海村（上勇知、…）,
                            // 大通西二十四丁目 for 大通西（２０～２８丁目）)
};

// Reads a row's town area as the data writes it, note included (code page 932), against the place
// the address named (code page 932, as the resolver settled it). The row's name beyond the place,
// before its note, is a building when the note is a floor or 地階・階層不明; 地割 written in the
// name (湯田１９地割～湯田２１地割) are a condition like a note's.
TownNote ReadTownNote(std::string_view townAsData, std::string_view typedPlace);

// How a row fits the rest of the address.
NoteFit FitNote(const TownNote& town, const AddressRest& rest);

// True when the rest goes on after its block numbers with a name (a building), not just a
// floor or a room.
bool NamesABuilding(const AddressRest& rest);

}  // namespace pomaret
