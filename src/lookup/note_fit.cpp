// How a town-area row fits the rest of an address: the note's clauses, a building and its floor,
// a Kyoto street part.
#include <algorithm>
#include <optional>

#include "lookup/note_conditions.h"
#include "lookup/rest_text.h"
#include "platform/codepage.h"
#include "platform/cp932_encode.h"

namespace pomaret {

namespace {

using rest_text::At;
using rest_text::EndsWith;
using rest_text::IsDigit;

const std::string kDai = Cp932Literal("第");
const std::string kAza = Cp932Literal("字");
const std::string kOoaza = Cp932Literal("大字");
const std::string kRooms = Cp932Literal("号室");
const std::string kRoom = Cp932Literal("室");
const std::string kGou = Cp932Literal("号");

enum class Tri { Match, Mismatch, Unknown };

// A rest value against ranges; `sub` -1 when the rest gives none, so that any sub-number fits.
bool InRanges(const std::vector<NumberRange>& ranges, long value, long sub) {
  for (const NumberRange& r : ranges) {
    const bool afterFrom =
        value > r.from || (value == r.from && (r.fromSub < 0 || sub < 0 || sub >= r.fromSub));
    const bool beforeTo =
        value < r.to || (value == r.to && (r.toSub < 0 || sub < 0 || sub <= r.toSub));
    if (afterFrom && beforeTo) return true;
  }
  return false;
}

Tri FitDimension(const std::vector<NumberRange>& ranges, long value, long sub = -1) {
  if (ranges.empty()) return Tri::Match;
  if (value < 0) return Tri::Unknown;
  return InRanges(ranges, value, sub) ? Tri::Match : Tri::Mismatch;
}

Tri FitClause(const NoteClause& c, const AddressRest& rest) {
  Tri area = Tri::Match;
  if (!c.area.empty()) {
    std::string_view typed = rest.text;
    // 字大佐古, 大字大佐古: the part named with the word for a part
    for (const std::string& aza : {kOoaza, kAza}) {
      if (At(typed, 0, aza)) {
        typed.remove_prefix(aza.size());
        break;
      }
    }
    if (At(typed, 0, c.area)) {
      area = Tri::Match;
    } else if (typed.empty() || IsDigit(typed[0]) || At(typed, 0, kDai)) {
      area = Tri::Unknown;
    } else {
      area = Tri::Mismatch;
    }
  }
  long banchi = rest.Banchi();
  long banchiSub = rest.BanchiSub();
  if (!c.choume.empty() && rest.Marked(NumberMark::Choume) < 0 && rest.Choume() >= 0) {
    // 2-3-1 against （２丁目１番…）: the first number is the 丁目, so the 番 is the next.
    banchi = rest.AfterFirst(0);
    banchiSub = rest.AfterFirst(1);
  }
  const long lines = std::max(rest.Marked(NumberMark::Jou), rest.Marked(NumberMark::Sen));
  // A 丁目-番-号 note (1-1-8) names single buildings' blocks: a rest without its 号 cannot tell.
  const bool gouNamed = !c.choume.empty() && !c.banchi.empty() &&
                        std::all_of(c.banchi.begin(), c.banchi.end(), [](const NumberRange& r) {
                          return r.from == r.to && r.fromSub >= 0 && r.fromSub == r.toSub;
                        });
  Tri banchiFit = FitDimension(c.banchi, banchi, banchiSub);
  if (gouNamed && banchiFit == Tri::Match && banchiSub < 0) banchiFit = Tri::Unknown;
  const Tri parts[] = {
      area,
      FitDimension(c.choume, rest.Choume()),
      banchiFit,
      FitDimension(c.chiwari, rest.Marked(NumberMark::Chiwari)),
      FitDimension(c.lines, lines),
      c.excluded.empty() || banchi < 0          ? Tri::Match
      : InRanges(c.excluded, banchi, banchiSub) ? Tri::Mismatch
                                                : Tri::Match,
  };
  bool unknown = false;
  for (Tri t : parts) {
    if (t == Tri::Mismatch) return Tri::Mismatch;
    unknown = unknown || t == Tri::Unknown;
  }
  // A part named alone (大岩町（北山）) leaves open what its block numbers say, which a row of
  // the same part with numbers (大岩町（北山６）) may hold.
  const bool numbered = !c.choume.empty() || !c.banchi.empty() || !c.chiwari.empty() ||
                        !c.lines.empty() || !c.excluded.empty();
  if (!c.area.empty() && !numbered && !rest.numbers.empty()) unknown = true;
  return unknown ? Tri::Unknown : Tri::Match;
}

// A floor at the start of `text` (45階, 45階4501号室): the longest beginning that is one.
std::optional<rest_text::Floor> LeadingFloor(std::string_view text) {
  std::optional<rest_text::Floor> found;
  for (std::size_t end = 0; end < text.size();) {
    end += CharLengthAt(text, end);
    if (std::optional<rest_text::Floor> f = rest_text::ReadFloor(text.substr(0, end))) found = f;
  }
  return found;
}

// A building's name as people and the data both write it: ビルヂング as ビルディング, and the
// short names the data's buildings go by.
std::string BuildingKey(std::string_view folded) {
  static const std::pair<std::string, std::string> kSame[] = {
      {Cp932Literal("ビルヂング"), Cp932Literal("ビルディング")},
      {Cp932Literal("新丸ビル"), Cp932Literal("新丸の内ビルディング")},
      {Cp932Literal("丸ビル"), Cp932Literal("丸の内ビルディング")},
  };
  std::string out(folded);
  for (const auto& [from, to] : kSame) {
    for (std::size_t at = rest_text::Find(out, from); at != std::string::npos;
         at = rest_text::Find(out, from, at + to.size())) {
      out.replace(at, from.size(), to);
    }
  }
  return out;
}

// What the typed rest goes on with after the row's building, when it names it: the same name,
// one that goes on past the data's (東京オペラシティタワー for 東京オペラシティ), or a good part of
// the data's (東京オペラシティ for 東京オペラシティタワー).
std::optional<std::string> AfterBuilding(const TownNote& town, const AddressRest& rest) {
  if (town.building.empty()) return rest.tail;  // the place named the building itself
  const std::string building = BuildingKey(town.building);
  for (const std::string& text : {BuildingKey(rest.text), BuildingKey(rest.tail)}) {
    if (At(text, 0, building)) return text.substr(building.size());
  }
  const std::string typed = BuildingKey(rest.building);
  const std::string tail = BuildingKey(rest.tail);
  // Four characters at least, so that a word like ビル names no building; and a word left out,
  // not a letter that tells buildings of one name apart (クイーンズタワーＡ, Ｂ).
  const std::size_t extra = building.size() > typed.size() ? building.size() - typed.size() : 0;
  const auto letter = [](char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z'); };
  if (typed.size() >= 8 && extra >= 4 && At(building, 0, typed) &&
      !letter(building[typed.size()]) && At(tail, 0, typed)) {
    return tail.substr(typed.size());
  }
  return std::nullopt;
}

NoteFit FitBuilding(const TownNote& town, const AddressRest& rest) {
  std::optional<std::string> afterText = AfterBuilding(town, rest);
  if (!afterText) return NoteFit::Fails;
  std::optional<std::string_view> after = std::string_view(*afterText);
  while (!after->empty() && (after->front() == '-' || after->front() == ','))
    after->remove_prefix(1);
  std::optional<rest_text::Floor> floor = LeadingFloor(*after);
  if (!floor && !after->empty() && !IsDigit(after->front())) {
    // The rest of a longer name before the floor (タワー30F).
    const std::size_t at = rest_text::FloorStart(*after);
    if (at < after->size()) floor = rest_text::ReadFloor(after->substr(at));
  }
  if (town.form == NoteForm::FloorUnknown) {
    // A floor the data does not list goes to the building's row for an unknown floor, after
    // the rows that fit outright.
    return !floor || floor->basement ? NoteFit::Specific : NoteFit::Plain;
  }
  return floor && !floor->basement && floor->floor == town.floor ? NoteFit::Specific
                                                                 : NoteFit::Fails;
}

NoteFit FitStreets(const TownNote& town, const AddressRest& rest) {
  if (rest.streets.empty()) return NoteFit::Plain;
  for (const std::string& s : town.streets) {
    if (At(s, 0, rest.streets) || At(rest.streets, 0, s)) return NoteFit::Specific;
  }
  return NoteFit::Fails;
}

// How the rest is written: with a 丁目, or with a 番地 and no 丁目; unknown for bare numbers
// that could be either (1-2-3), and for no numbers.
Tri WrittenWithChoume(const AddressRest& rest) {
  if (rest.Marked(NumberMark::Choume) >= 0) return Tri::Match;
  if (rest.numbers.empty()) return Tri::Unknown;
  if (rest.Marked(NumberMark::Banchi) >= 0) return Tri::Mismatch;
  // 長潟1234: one number alone is a 番地.
  if (rest.numbers.size() == 1 && rest.numbers[0].mark == NumberMark::None) return Tri::Mismatch;
  return Tri::Unknown;
}

// （丁目） beside （番地）, （大字） or （その他）: an address that says which decides; one that
// does not leaves both rows as good, so neither is put before the other.
NoteFit FitWrittenWay(const TownNote& town, const AddressRest& rest) {
  const Tri choume = WrittenWithChoume(rest);
  if (choume == Tri::Unknown) return NoteFit::CatchAll;
  const bool wanted = town.form == NoteForm::ChoumePart;
  return (choume == Tri::Match) == wanted ? NoteFit::Specific : NoteFit::Fails;
}

// 小菅村の次に１～６６３番地がくる場合: the 番地 must open the rest.
NoteFit FitAfterPlace(const TownNote& town, const AddressRest& rest) {
  if (rest.numbers.empty() || rest.text.empty() || !IsDigit(rest.text[0]) ||
      rest.numbers[0].mark == NumberMark::Choume) {
    return NoteFit::Fails;
  }
  for (const NoteClause& c : town.clauses) {
    if (FitDimension(c.banchi, rest.numbers[0].value) == Tri::Match) return NoteFit::Specific;
  }
  return NoteFit::Fails;
}

NoteFit FitClauses(const TownNote& town, const AddressRest& rest) {
  bool anyMatch = false, allMismatch = true;
  for (const NoteClause& c : town.clauses) {
    const Tri t = FitClause(c, rest);
    anyMatch = anyMatch || t == Tri::Match;
    allMismatch = allMismatch && t == Tri::Mismatch;
  }
  if (town.excluding) return anyMatch ? NoteFit::Fails : NoteFit::CatchAll;
  if (anyMatch) return NoteFit::Specific;
  if (allMismatch) return town.othersToo ? NoteFit::CatchAll : NoteFit::Fails;
  return NoteFit::Plain;
}

}  // namespace

bool NamesABuilding(const AddressRest& rest) {
  if (rest.numbers.empty()) return false;  // a part of the town, not a building
  std::string_view b = rest.building;
  for (const std::string& room : {kRooms, kRoom, kGou}) {
    if (EndsWith(b, room)) b.remove_suffix(room.size());
  }
  while (!b.empty() && (IsDigit(b.back()) || b.back() == '-')) b.remove_suffix(1);
  return b.size() >= 2;
}

NoteFit FitNote(const TownNote& town, const AddressRest& typedRest) {
  // A place that went on past the row's name swallowed the beginning of the rest: 大通西二十四丁目
  // split before its first ASCII digit, 抜海村上勇知.
  // A place cut short of the row's name (第 of 第５町内, cut before its digit) left the rest of
  // the name at the start of the rest: the row is the one named, and the rest goes on after it.
  const bool nameInRest = !town.nameBeyond.empty() && At(typedRest.text, 0, town.nameBeyond);
  AddressRest joined;
  if (!town.placeBeyond.empty()) {
    joined = ReadAddressRest(town.placeBeyond + typedRest.text);
  } else if (nameInRest) {
    joined = ReadAddressRest(std::string_view(typedRest.text).substr(town.nameBeyond.size()));
  }
  if (joined.streets.empty()) joined.streets = typedRest.streets;
  const AddressRest& rest = town.placeBeyond.empty() && !nameInRest ? typedRest : joined;
  const Tri chiwari = FitDimension(town.chiwari, rest.Marked(NumberMark::Chiwari));
  if (chiwari == Tri::Mismatch) return NoteFit::Fails;
  NoteFit fit = NoteFit::Plain;
  switch (town.form) {
    case NoteForm::None:
    case NoteForm::Remark:
      fit = NoteFit::Plain;
      break;
    case NoteForm::Floor:
    case NoteForm::FloorUnknown:
      return FitBuilding(town, rest);
    case NoteForm::OtherBuildings:
    case NoteForm::Others:
    case NoteForm::NotListed:
      return NoteFit::CatchAll;
    case NoteForm::Streets:
      fit = FitStreets(town, rest);
      break;
    case NoteForm::ChoumePart:
    case NoteForm::BanchiPart:
      return FitWrittenWay(town, rest);
    case NoteForm::AfterMunicipality:
      return FitAfterPlace(town, rest);
    case NoteForm::Choume:
    case NoteForm::Banchi:
    case NoteForm::Chiwari:
    case NoteForm::Lines:
    case NoteForm::Areas:
      fit = town.clauses.empty() ? NoteFit::Plain : FitClauses(town, rest);
      // A building named after the numbers may have rows of its own (海岸１、２丁目 and
      // 海岸東京ポートシティ竹芝オフィスタワー): those fit better than the numbers do.
      if (fit == NoteFit::Specific && NamesABuilding(rest)) fit = NoteFit::Plain;
      break;
  }
  // A 地割 the row's name holds, or the row's whole name typed, makes a fit that the note leaves
  // open a fit by the row.
  if (fit == NoteFit::Plain &&
      ((!town.chiwari.empty() && chiwari == Tri::Match && rest.Marked(NumberMark::Chiwari) >= 0) ||
       nameInRest)) {
    fit = NoteFit::Specific;
  }
  return fit;
}

}  // namespace pomaret
