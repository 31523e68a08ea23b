#include "lookup/address_notes.h"

#include <algorithm>
#include <optional>

#include "platform/codepage.h"
#include "platform/cp932_encode.h"

namespace pomaret {

namespace {

const std::string kOpen = Cp932Literal("（");
const std::string kClose = Cp932Literal("）");
const std::string kFloor = Cp932Literal("階");
const std::string kNotListed = Cp932Literal("以下に掲載がない場合");
const std::string kNextTo = Cp932Literal("の次に");
const std::string kComesCase = Cp932Literal("がくる場合");
const std::string kWholeArea = Cp932Literal("一円");
const std::string kFullWidthSpace = Cp932Literal("　");

// Calls `f(character, position)` for each character of `text`; a lead byte at the very end, left
// by a cut field, is a character of its own.
template <typename F>
void ForEachChar(std::string_view text, F f) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t width = CharLengthAt(text, i);
    f(text.substr(i, width), i);
    i += width;
  }
}

struct Brackets {
  int leftOpen = 0;             // opening brackets no closing one follows
  bool closesUnopened = false;  // a closing bracket with no opening one before it
  bool any = false;             // a bracket of either kind
};

Brackets ScanBrackets(std::string_view text) {
  Brackets b;
  ForEachChar(text, [&](std::string_view c, std::size_t) {
    if (c == kOpen) {
      ++b.leftOpen;
      b.any = true;
    } else if (c == kClose) {
      b.any = true;
      if (b.leftOpen > 0) {
        --b.leftOpen;
      } else {
        b.closesUnopened = true;
      }
    }
  });
  return b;
}

bool EndsWithChars(std::string_view text, std::string_view suffix) {
  if (suffix.size() > text.size()) return false;
  const std::size_t start = text.size() - suffix.size();
  // The bytes first: only a text that ends in them needs the walk over its characters.
  if (text.substr(start) != suffix) return false;
  bool boundary = start == 0;
  ForEachChar(text.substr(0, start + 1),
              [&](std::string_view, std::size_t pos) { boundary = boundary || pos == start; });
  return boundary && text.substr(start) == suffix;
}

// A note that names a floor of a building (１階 to ６０階): the floor belongs to the address.
bool IsFloor(std::string_view note) {
  if (!EndsWithChars(note, kFloor) || note.size() == kFloor.size()) return false;
  const std::string_view digits = note.substr(0, note.size() - kFloor.size());
  if (digits.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const auto lead = static_cast<unsigned char>(digits[i]);
    const auto trail = static_cast<unsigned char>(digits[i + 1]);
    if (lead != 0x82 || trail < 0x4F || trail > 0x58) return false;  // ０ to ９
  }
  return true;
}

// `text` without its bracketed notes, a floor kept without its brackets, and without everything
// from an opening bracket that no closing one follows. Where a note stood between two parts of
// the name a full-width space stays, so that サンシャイン６０（４５階） does not become one
// number: サンシャイン６０　４５階.
std::string WithoutNotes(std::string_view text) {
  std::string out;
  std::size_t noteStart = std::string_view::npos;
  int depth = 0;
  bool gap = false;  // a note stood here, after some of the name
  const auto append = [&](std::string_view part) {
    if (gap) out += kFullWidthSpace;
    gap = false;
    out += part;
  };
  ForEachChar(text, [&](std::string_view c, std::size_t pos) {
    if (c == kOpen) {
      if (depth++ == 0) noteStart = pos + c.size();
    } else if (c == kClose && depth > 0) {
      if (--depth == 0) {
        gap = !out.empty();
        const std::string_view note = text.substr(noteStart, pos - noteStart);
        if (IsFloor(note)) {
          append(note);
          gap = true;
        }
      }
    } else if (depth == 0 && c != kClose) {
      append(c);
    }
  });
  return out;
}

// Japan Post's names for "the municipality, with no town name": the address is the municipality
// followed by the house number.
bool NamesMunicipalityAlone(std::string_view name, std::string_view municipality) {
  if (name == kNotListed) return true;
  if (EndsWithChars(name, kComesCase) && FindFirstOccurrence(name, kNextTo) != std::string::npos)
    return true;
  if (EndsWithChars(name, kWholeArea) && name.size() > kWholeArea.size()) {
    // 鳴沢村一円 in 南都留郡鳴沢村 is the whole village; 一円 alone is a real town name.
    return EndsWithChars(municipality, name.substr(0, name.size() - kWholeArea.size()));
  }
  return false;
}

}  // namespace

bool IsCatchAllTown(std::string_view town) { return town == kNotListed; }

bool HoldsNoteBracket(std::string_view town) {
  return FindFirstOccurrence(town, kOpen) != std::string::npos ||
         FindFirstOccurrence(town, kClose) != std::string::npos;
}

std::vector<std::string> TownNamesWithoutNotes(const std::vector<std::string>& towns,
                                               std::string_view municipality) {
  std::vector<std::string> out;
  out.reserve(towns.size());
  std::optional<std::string> open;  // the name of the line whose note is still open
  for (const std::string& town : towns) {
    const Brackets b = ScanBrackets(town);
    if (open) {
      out.push_back(*open);
      if (b.closesUnopened) open.reset();
      continue;
    }
    if (b.closesUnopened) {
      // The end of a note whose opening bracket the data lost (a name cut at its field's
      // capacity): the line before holds the town's name.
      out.push_back(out.empty() ? std::string() : out.back());
      continue;
    }
    // Most lines hold no note: the name is the line itself.
    std::string name = b.any ? WithoutNotes(town) : town;
    if (NamesMunicipalityAlone(name, municipality)) name.clear();
    if (b.leftOpen > 0) open = name;
    out.push_back(std::move(name));
  }
  return out;
}

std::string NoteOfTown(std::string_view town, std::string_view withoutNotes) {
  const std::size_t open = FindFirstOccurrence(town, kOpen);
  const std::size_t close = FindFirstOccurrence(town, kClose);
  if (open != std::string::npos && (close == std::string::npos || open < close)) {
    std::string_view note = town.substr(open + kOpen.size());
    if (EndsWithChars(note, kClose)) note.remove_suffix(kClose.size());
    return std::string(note);
  }
  if (close != std::string::npos) return std::string(town.substr(0, close));
  return town == withoutNotes ? std::string() : std::string(town);
}

}  // namespace pomaret
