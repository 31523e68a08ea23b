#include "lookup/note_conditions.h"

#include <array>
#include <climits>
#include <optional>

#include "lookup/rest_text.h"
#include "platform/codepage.h"
#include "platform/cp932_encode.h"

namespace pomaret {

namespace {

using rest_text::At;
using rest_text::EndsWith;
using rest_text::Find;
using rest_text::Fold;
using rest_text::IsDigit;

const std::string kOpen = Cp932Literal("（");
const std::string kClose = Cp932Literal("）");
const std::string kQuoteOpen = Cp932Literal("「");
const std::string kQuoteClose = Cp932Literal("」");
const std::string kComma = Cp932Literal("、");
const std::string kAnd = Cp932Literal("及び");
const std::string kExcept = Cp932Literal("を除く");
const std::string kApartFrom = Cp932Literal("以外");
const std::string kAndAbove = Cp932Literal("以上");
const std::string kOnwards = Cp932Literal("以降");
const std::string kAndBelow = Cp932Literal("以下");
const std::string kWithin = Cp932Literal("以内");
const std::string kNo = Cp932Literal("の");
const std::string kDai = Cp932Literal("第");
const std::string kTsuu = Cp932Literal("通");
const std::string kOthers = Cp932Literal("その他");
const std::string kNotListed = Cp932Literal("以下に掲載がない場合");
const std::string kOtherBuildings = Cp932Literal("次のビルを除く");
const std::string kFloorUnknown = Cp932Literal("地階・階層不明");
const std::string kChoumeWord = Cp932Literal("丁目");
const std::string kBanchiWord = Cp932Literal("番地");
const std::string kOoazaWord = Cp932Literal("大字");
const std::string kComesNext = Cp932Literal("の次に");
const std::string kWhenComes = Cp932Literal("がくる場合");
// Words of a note that tells about the town rather than dividing it.
const std::array<std::string, 4> kRemarkWords = {Cp932Literal("を含む"), Cp932Literal("無番地"),
                                                 Cp932Literal("用地"), Cp932Literal("施設")};

bool Contains(std::string_view text, std::string_view word) {
  return Find(text, word) != std::string_view::npos;
}

struct NameAndNotes {
  std::string_view name;
  std::vector<std::string_view> notes;  // each top-level bracket's text
};

NameAndNotes SplitNotes(std::string_view town) {
  NameAndNotes out;
  const std::size_t open = Find(town, kOpen);
  out.name = town.substr(0, open);
  if (open == std::string_view::npos) return out;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = open; i < town.size(); i += CharLengthAt(town, i)) {
    if (At(town, i, kOpen)) {
      if (depth++ == 0) start = i + kOpen.size();
    } else if (At(town, i, kClose) && depth > 0 && --depth == 0) {
      out.notes.push_back(town.substr(start, i - start));
    }
  }
  if (depth > 0) out.notes.push_back(town.substr(start));  // a note the data left open
  return out;
}

// Splits at 、 and 及び outside 「」.
std::vector<std::string_view> SplitItems(std::string_view text) {
  std::vector<std::string_view> items;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (At(text, i, kQuoteOpen)) ++depth;
    if (At(text, i, kQuoteClose) && depth > 0 && --depth == 0) {
      // 「…を除く」大原: a list whose 、 after the quote was lost where the data broke the line
      const std::size_t next = i + kQuoteClose.size();
      if (next < text.size() && !At(text, next, kComma) && !At(text, next, kQuoteOpen) &&
          !At(text, next, kApartFrom)) {
        items.push_back(text.substr(start, next - start));
        start = i = next;
        continue;
      }
    }
    const std::size_t sep = depth > 0             ? 0
                            : At(text, i, kComma) ? kComma.size()
                            : At(text, i, kAnd)   ? kAnd.size()
                                                  : 0;
    if (sep > 0) {
      items.push_back(text.substr(start, i - start));
      i += sep;
      start = i;
    } else {
      i += CharLengthAt(text, i);
    }
  }
  items.push_back(text.substr(start));
  return items;
}

// Kyoto's notes list street corners: 烏丸通御池下る, 御池通烏丸東入.
bool LooksLikeStreets(std::string_view folded) {
  return Contains(folded, kTsuu) && rest_text::HoldsStreetTurn(rest_text::FoldStreets(folded));
}

struct Bound {
  long value = 0;
  long sub = -1;
  long third = -1;  // 1-1-8: the 8; -1 when the number has two levels or one
};

// [第]N[-S] at `pos`.
std::optional<Bound> ReadBound(std::string_view text, std::size_t& pos) {
  std::size_t at = At(text, pos, kDai) ? pos + kDai.size() : pos;
  if (at >= text.size() || !IsDigit(text[at])) return std::nullopt;
  const std::optional<rest_text::Number> n = rest_text::ReadNumber(text, at);
  Bound b{n->value, -1};
  at = n->end;
  // 1723-3, 277の2, and 1-1-8, the 丁目, 番 and 号 of a town with 丁目; a fourth level is
  // finer than any row and is passed over.
  for (int level = 0;; ++level) {
    const std::size_t sep = At(text, at, "-") ? 1 : At(text, at, kNo) ? kNo.size() : 0;
    if (sep == 0 || at + sep >= text.size() || !IsDigit(text[at + sep])) break;
    const std::optional<rest_text::Number> sub = rest_text::ReadNumber(text, at + sep);
    if (level == 0) b.sub = sub->value;
    if (level == 1) b.third = sub->value;
    at = sub->end;
  }
  pos = at;
  return b;
}

// Where the numbers of a note's item begin: its first digit, or a 第 before one.
std::size_t NumbersStart(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && !IsDigit(text[pos]) &&
         !(At(text, pos, kDai) && pos + kDai.size() < text.size() &&
           IsDigit(text[pos + kDai.size()]))) {
    pos += CharLengthAt(text, pos);
  }
  return pos;
}

struct Segment {
  NumberRange range;
  NumberMark mark = NumberMark::None;
};

struct Item {
  std::string area;
  std::vector<Segment> segments;
  std::vector<NumberRange> excluded;
};

// Ranges written as numbers: 1~19, 1723-3, 5363-7~8, 430以上; the mark after each number or
// range. Returns false when text other than numbers and marks follows.
bool ReadSegments(std::string_view text, std::size_t pos, std::vector<Segment>& out) {
  while (pos < text.size()) {
    std::optional<Bound> from = ReadBound(text, pos);
    if (!from) return false;
    Segment s;
    s.range = {from->value, from->value, from->sub, from->sub};
    s.mark = rest_text::ReadMark(text, pos).mark;
    pos = rest_text::ReadMark(text, pos).end;
    if (from->third >= 0 && s.mark == NumberMark::None && !At(text, pos, "~")) {
      // 1-1-8 names one building's block: 1丁目1番8号, however the address writes it.
      out.push_back({{from->value, from->value, -1, -1}, NumberMark::Choume});
      s.range = {from->sub, from->sub, from->third, from->third};
      s.mark = NumberMark::Banchi;
    }
    if (At(text, pos, "~")) {
      ++pos;
      const std::size_t before = pos;
      std::optional<Bound> to = ReadBound(text, pos);
      if (!to) {
        // 湯田１９地割～湯田２１地割 in a name: the second end may repeat the town's name
        while (pos < text.size() && !IsDigit(text[pos]) && !At(text, pos, kDai))
          pos += CharLengthAt(text, pos);
        to = ReadBound(text, pos);
      }
      if (!to && before == text.size()) {
        to = Bound{LONG_MAX, -1};  // １０００～: and above
      } else if (!to) {
        return false;
      }
      s.range.to = to->value;
      s.range.toSub = to->sub;
      const rest_text::Marked m = rest_text::ReadMark(text, pos);
      if (m.mark != NumberMark::None) s.mark = m.mark;
      pos = m.end;
    }
    if (At(text, pos, kAndAbove) || At(text, pos, kOnwards)) {
      s.range.to = LONG_MAX;
      s.range.toSub = -1;
      pos += kAndAbove.size();
    } else if (At(text, pos, kAndBelow) || At(text, pos, kWithin)) {
      s.range.from = 1;
      s.range.fromSub = -1;
      pos += kAndBelow.size();
    }
    out.push_back(s);
  }
  return true;
}

// Numbers of a 「…を除く」 or 「…」以外: 番地 that the clause leaves out.
std::vector<NumberRange> ReadExcluded(std::string_view text) {
  std::vector<NumberRange> out;
  for (std::string_view part : SplitItems(text)) {
    std::vector<Segment> segments;
    if (ReadSegments(part, 0, segments)) {
      for (const Segment& s : segments) out.push_back(s.range);
    }
  }
  return out;
}

Item ReadItem(std::string_view item) {
  Item out;
  // 「…」 inside an item: an exception when it says so, otherwise a remark on the item.
  std::string main;
  for (std::size_t i = 0; i < item.size();) {
    if (!At(item, i, kQuoteOpen)) {
      const std::size_t width = CharLengthAt(item, i);
      main.append(item.substr(i, width));
      i += width;
      continue;
    }
    const std::size_t close = Find(item, kQuoteClose, i);
    const std::size_t end = close == std::string_view::npos ? item.size() : close;
    std::string_view inner = item.substr(i + kQuoteOpen.size(), end - i - kQuoteOpen.size());
    i = close == std::string_view::npos ? item.size() : close + kQuoteClose.size();
    const bool apartFrom = At(item, i, kApartFrom);
    if (apartFrom) i += kApartFrom.size();
    if (EndsWith(inner, kExcept) || apartFrom) {
      if (EndsWith(inner, kExcept)) inner.remove_suffix(kExcept.size());
      for (const NumberRange& r : ReadExcluded(inner)) out.excluded.push_back(r);
    }
  }
  const std::size_t pos = NumbersStart(main);
  out.area = main.substr(0, pos);
  bool onlyGou = true;
  if (!ReadSegments(main, pos, out.segments)) {
    out.segments.clear();  // 1区, 北13号沢: a name with a number in it
    out.area = main;
    return out;
  }
  for (const Segment& s : out.segments) onlyGou = onlyGou && s.mark == NumberMark::Gou;
  if (!out.segments.empty() && onlyGou) {
    out.segments.clear();  // 第１号: a part's name
    out.area = main;
  }
  return out;
}

struct Clauses {
  std::vector<NoteClause> clauses;
  bool othersToo = false;
};

// The note's items as alternatives. A number without a mark takes the mark written after the
// last number of its list (１、１７番地), or is a 番地 after a 丁目 (３丁目５) and where the
// note never says (１７５－８).
std::optional<Clauses> ReadClauses(std::string_view note) {
  Clauses out;
  std::vector<Item> items;
  for (std::string_view text : SplitItems(note)) {
    if (text == kOthers) {
      out.othersToo = true;
    } else if (!text.empty()) {
      items.push_back(ReadItem(text));
    }
  }
  std::vector<Segment*> flat;
  for (Item& item : items) {
    for (std::size_t i = 0; i < item.segments.size(); ++i) {
      Segment& s = item.segments[i];
      if (s.mark == NumberMark::None && i > 0 &&
          (item.segments[i - 1].mark == NumberMark::Choume ||
           item.segments[i - 1].mark == NumberMark::Chiwari)) {
        s.mark = NumberMark::Banchi;
      }
      flat.push_back(&s);
    }
  }
  NumberMark later = NumberMark::Banchi;
  for (auto it = flat.rbegin(); it != flat.rend(); ++it) {
    if ((*it)->mark == NumberMark::None) {
      (*it)->mark = later;
    } else {
      later = (*it)->mark;
    }
  }
  for (const Item& item : items) {
    const NoteClause* previous = out.clauses.empty() ? nullptr : &out.clauses.back();
    NoteClause c;
    c.area = item.area;
    c.excluded = item.excluded;
    for (const Segment& s : item.segments) {
      switch (s.mark) {
        case NumberMark::Choume:
          c.choume.push_back(s.range);
          break;
        case NumberMark::Chiwari:
          c.chiwari.push_back(s.range);
          break;
        case NumberMark::Jou:
        case NumberMark::Sen:
          c.lines.push_back(s.range);
          break;
        case NumberMark::Gou:
          break;  // 号 ranges inside a 番: finer than the rows go
        case NumberMark::None:
        case NumberMark::Banchi:
          c.banchi.push_back(s.range);
          break;
      }
    }
    // ３丁目５、１３－４: the numbers after a 丁目's 番地 are of the same 丁目.
    if (previous && c.area.empty() && c.choume.empty() && c.chiwari.empty() && !c.banchi.empty() &&
        !previous->choume.empty() && !previous->banchi.empty()) {
      c.choume = previous->choume;
    }
    if (c.area.empty() && c.choume.empty() && c.banchi.empty() && c.chiwari.empty() &&
        c.lines.empty() && c.excluded.empty()) {
      continue;
    }
    out.clauses.push_back(std::move(c));
  }
  if (out.clauses.empty()) return std::nullopt;
  return out;
}

NoteForm FormOf(const NoteClause& c) {
  if (!c.choume.empty()) return NoteForm::Choume;
  if (!c.chiwari.empty()) return NoteForm::Chiwari;
  if (!c.lines.empty()) return NoteForm::Lines;
  if (!c.banchi.empty() || !c.excluded.empty()) return NoteForm::Banchi;
  return NoteForm::Areas;
}

// 地割 ranges in a row's name: 湯田１９地割～湯田２１地割, 中村５８地割、中村５９地割.
std::vector<NumberRange> NameChiwari(std::string_view folded) {
  std::vector<NumberRange> out;
  const std::string chiwari = Cp932Literal("地割");
  if (!Contains(folded, chiwari)) return out;
  for (std::string_view part : SplitItems(folded)) {
    std::vector<Segment> segments;
    ReadSegments(part, NumbersStart(part), segments);
    for (const Segment& s : segments) {
      if (s.mark == NumberMark::Chiwari) out.push_back(s.range);
    }
  }
  return out;
}

// （丁目）, （番地）, （大字、番地）: the note names the way the addresses are written, not a
// number.
std::optional<NoteForm> WrittenWayForm(std::string_view note) {
  bool choume = false, other = false;
  for (std::string_view item : SplitItems(note)) {
    if (item == kChoumeWord) {
      choume = true;
    } else if (item == kBanchiWord || item == kOoazaWord) {
      other = true;
    } else {
      return std::nullopt;
    }
  }
  if (choume == other) return std::nullopt;
  return choume ? NoteForm::ChoumePart : NoteForm::BanchiPart;
}

// 小菅村の次に１～６６３番地がくる場合: the 番地 range, all 番地 when the name gives none.
std::optional<std::vector<NoteClause>> AfterPlaceClauses(std::string_view name) {
  const std::size_t next = Find(name, kComesNext);
  const std::size_t when = Find(name, kWhenComes);
  if (next == std::string_view::npos || when == std::string_view::npos || when < next)
    return std::nullopt;
  const std::string_view between =
      name.substr(next + kComesNext.size(), when - next - kComesNext.size());
  if (between == kBanchiWord) return std::vector<NoteClause>{NoteClause{}};
  std::optional<Clauses> read = ReadClauses(between);
  if (!read) return std::nullopt;
  return std::move(read->clauses);
}

}  // namespace

std::string_view NoteFormName(NoteForm form) {
  switch (form) {
    case NoteForm::None:
      return "none";
    case NoteForm::Choume:
      return "choume";
    case NoteForm::Banchi:
      return "banchi";
    case NoteForm::Chiwari:
      return "chiwari";
    case NoteForm::Lines:
      return "lines";
    case NoteForm::Floor:
      return "floor";
    case NoteForm::FloorUnknown:
      return "floor_unknown";
    case NoteForm::OtherBuildings:
      return "other_buildings";
    case NoteForm::Others:
      return "others";
    case NoteForm::NotListed:
      return "not_listed";
    case NoteForm::Streets:
      return "streets";
    case NoteForm::Areas:
      return "areas";
    case NoteForm::Remark:
      return "remark";
    case NoteForm::ChoumePart:
      return "choume_part";
    case NoteForm::BanchiPart:
      return "banchi_part";
    case NoteForm::AfterMunicipality:
      return "after_municipality";
  }
  return "remark";
}

TownNote ReadTownNote(std::string_view townAsData, std::string_view typedPlace) {
  TownNote t;
  const NameAndNotes split = SplitNotes(townAsData);
  const std::string name = Fold(split.name);
  const std::string place = Fold(typedPlace);
  t.base = name;
  t.chiwari = NameChiwari(name);
  if (!place.empty() && place.size() > name.size() && At(place, 0, name)) {
    t.placeBeyond = place.substr(name.size());
  } else if (name.size() > place.size() && At(name, 0, place)) {
    // with no place at all (１区1-2-3, split before its digit) the whole name may begin the rest
    t.nameBeyond = name.substr(place.size());
  }
  if (name == Fold(kNotListed)) {
    t.form = NoteForm::NotListed;
    return t;
  }
  if (std::optional<std::vector<NoteClause>> after = AfterPlaceClauses(name)) {
    t.form = NoteForm::AfterMunicipality;
    t.clauses = std::move(*after);
    t.nameBeyond.clear();
    t.placeBeyond.clear();
    return t;
  }
  if (split.notes.empty()) {
    t.form = t.chiwari.empty() ? NoteForm::None : NoteForm::Chiwari;
    return t;
  }
  const std::string note = Fold(split.notes.back());
  const std::optional<rest_text::Floor> floor = rest_text::ReadFloor(note);
  if ((floor && !floor->basement) || note == kFloorUnknown) {
    t.form = floor ? NoteForm::Floor : NoteForm::FloorUnknown;
    t.floor = floor ? floor->floor : 0;
    // The building is the name beyond the typed place; a name the place does not begin has to
    // be typed whole.
    const bool placeBegins = !place.empty() && name.size() >= place.size() && At(name, 0, place);
    t.building = placeBegins ? name.substr(place.size()) : name;
    t.base = placeBegins ? place : std::string();
    t.nameBeyond.clear();
    return t;
  }
  if (const std::optional<NoteForm> way = WrittenWayForm(note)) {
    t.form = *way;
  } else if (note == kOtherBuildings) {
    t.form = NoteForm::OtherBuildings;
  } else if (note == kOthers) {
    t.form = NoteForm::Others;
  } else if (LooksLikeStreets(note)) {
    t.form = NoteForm::Streets;
    for (std::string_view s : SplitItems(note)) t.streets.push_back(rest_text::FoldStreets(s));
  } else {
    std::string_view body = note;
    bool remark = false;
    for (const std::string& w : kRemarkWords) remark = remark || Contains(body, w);
    if (EndsWith(body, kExcept) && !Contains(body, kQuoteOpen)) {
      t.excluding = true;
      body.remove_suffix(kExcept.size());
    }
    std::optional<Clauses> clauses = remark ? std::nullopt : ReadClauses(body);
    if (clauses) {
      t.clauses = std::move(clauses->clauses);
      t.othersToo = clauses->othersToo;
      t.form = FormOf(t.clauses.front());
    } else {
      t.form = NoteForm::Remark;
      t.excluding = false;
    }
  }
  return t;
}

}  // namespace pomaret
