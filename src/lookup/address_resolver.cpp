#include "lookup/address_resolver.h"

#include <array>
#include <utility>

#include "lookup/address_split.h"
#include "lookup/code_text.h"
#include "lookup/kana_reading.h"
#include "lookup/printed_names.h"
#include "platform/codepage.h"

namespace pomaret {

namespace {

struct Letters {
  std::string fullWidthSpace = Utf8ToCp932("　");
  std::string aza = Utf8ToCp932("字");
  std::string oaza = Utf8ToCp932("大字");
  std::string ku = Utf8ToCp932("区");
  std::string shi = Utf8ToCp932("市");
  std::string dori = Utf8ToCp932("通");
  // How a Kyoto street description ends, longest first where one begins another.
  std::vector<std::string> streetEnds = {
      Utf8ToCp932("上ル"), Utf8ToCp932("上る"), Utf8ToCp932("下ル"), Utf8ToCp932("下る"),
      Utf8ToCp932("入ル"), Utf8ToCp932("入る"), Utf8ToCp932("入")};
  // Compatibility ideographs the input methods give, read as their unified forms: every one code
  // page 932 holds whose canonical form it also holds (the data writes none of them), and 﨑.
  std::vector<std::pair<std::string, std::string>> unified = Pairs(
      {{"\uF929", "朗"}, {"\uF9DC", "隆"}, {"\uFA10", "塚"}, {"\uFA11", "崎"}, {"\uFA12", "晴"},
       {"\uFA16", "猪"}, {"\uFA17", "益"}, {"\uFA18", "礼"}, {"\uFA19", "神"}, {"\uFA1A", "祥"},
       {"\uFA1B", "福"}, {"\uFA1C", "靖"}, {"\uFA1D", "精"}, {"\uFA1E", "羽"}, {"\uFA22", "諸"},
       {"\uFA25", "逸"}, {"\uFA26", "都"}, {"\uFA2A", "飯"}, {"\uFA2B", "飼"}, {"\uFA2C", "館"},
       {"\uFA2D", "鶴"}});
  // Variant pairs a name is written with either way; the data keeps one of them.
  std::vector<std::pair<std::string, std::string>> variants =
      Pairs({{"莵", "菟"}, {"舟", "船"}, {"\uFA11", "崎"}, {"髙", "高"}, {"邊", "辺"}});

  static std::vector<std::pair<std::string, std::string>> Pairs(
      std::initializer_list<std::pair<const char*, const char*>> utf8) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [a, b] : utf8) {
      bool lossless = true;
      std::string ca = Utf8ToCp932(a, &lossless);
      // A form code page 932 cannot hold never reaches the lookup.
      if (lossless) out.emplace_back(std::move(ca), Utf8ToCp932(b));
    }
    return out;
  }
};

const Letters& L() {
  static const Letters letters;
  return letters;
}

bool At(std::string_view s, std::size_t i, std::string_view word) {
  return s.substr(i, word.size()) == word;
}

// `text` with every whole character `from` written as `to`.
std::string Replaced(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (At(text, i, from)) {
      out += to;
      i += from.size();
      continue;
    }
    const std::size_t n = CharLengthAt(text, i);
    out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

// A place to try, and how many bytes of the typed text it stands for.
struct Candidate {
  std::string place;
  std::size_t typedSize;
  bool asSplit;              // one of the split's own places, not a re-reading of one
  bool afterStreet = false;  // the town after a street part
};

// The municipalities whose names hold the municipality and prefecture parts, as the search of
// those parts walks them, and the town-area question over all of them.
class Scope {
 public:
  Scope(const AddressNames& names, TownAreaNames& towns, std::string_view prefecture,
        std::string_view municipality)
      : towns_(towns) {
    // Most queries name one municipality among nearly two thousand: the sieve passes few.
    const BytePairs part = BytePairs::Of(municipality);
    for (const AddressNames::Municipality& city : names.Municipalities()) {
      if (city.pairs.MayHold(part) && ContainsBytes(city.name, municipality) &&
          ContainsBytes(names.PrefectureName(city.prefecture), prefecture)) {
        numbers_.push_back(city.number);
      }
    }
  }

  // The spelling of `place` in the first municipality of the scope whose town areas hold it.
  std::optional<std::string> Find(std::string_view place) const {
    if (place.empty()) return std::nullopt;
    for (const std::uint32_t number : numbers_) {
      if (auto spelled = towns_.TownHolding(number, place)) return spelled;
    }
    return std::nullopt;
  }

 private:
  TownAreaNames& towns_;
  std::vector<std::uint32_t> numbers_;
};

// `text` without its last character; a lone lead byte counts as one.
std::string WithoutLastChar(std::string_view text) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) last = i;
  return std::string(text.substr(0, last));
}

// A designated city's own name when `municipality` is one of its wards (札幌市中央区 -> 札幌市);
// empty otherwise.
std::string CityOfWard(std::string_view municipality) {
  const Letters& l = L();
  const std::size_t shi = FindFirstOccurrence(municipality, l.shi);
  if (shi == std::string::npos || shi + l.shi.size() >= municipality.size()) return {};
  return std::string(municipality.substr(0, shi + l.shi.size()));
}

// The place after a ward name it begins with (中区元城町 -> 元城町), for a ward that is gone.
std::optional<std::size_t> AfterLeadingWard(std::string_view place) {
  const Letters& l = L();
  std::size_t i = 0;
  for (int chars = 0; chars < 4 && i < place.size(); ++chars) {
    i += CharLengthAt(place, i);
    if (At(place, i, l.ku) && i + l.ku.size() < place.size()) return i + l.ku.size();
  }
  return std::nullopt;
}

// Where the street part a Kyoto address begins its place with ends (烏丸通御池下る|虎屋町): after
// its last 上る, 下る or …入る; none without a street (通) before it or a town after it.
std::optional<std::size_t> StreetPartEnd(std::string_view place) {
  const Letters& l = L();
  const std::size_t street = FindFirstOccurrence(place, l.dori);
  if (street == std::string::npos) return std::nullopt;
  std::optional<std::size_t> end;
  for (std::size_t i = street; i < place.size(); i += CharLengthAt(place, i)) {
    for (const std::string& mark : l.streetEnds) {
      if (At(place, i, mark) && i + mark.size() < place.size()) {
        end = i + mark.size();
        break;
      }
    }
  }
  return end;
}

// The places to try in a municipality for the split `split`, in order, before any shortening.
std::vector<Candidate> Candidates(const KnownAddress& split) {
  const Letters& l = L();
  std::vector<Candidate> out;
  for (const std::string& place : split.places) out.push_back({place, place.size(), true});
  if (split.places.empty()) return out;
  const std::string& place = split.places.back();
  const std::string typed = IsFullWidthReading(place) ? ToHalfWidthKana(place) : place;
  if (typed != place) out.push_back({typed, place.size(), false});
  for (std::string& form : PrintedForms(typed))
    out.push_back({std::move(form), place.size(), false});
  // An inner 字 or 大字, as letterheads write it (平良字西里), the data writes without.
  for (const std::string& whole : split.places) {
    std::string without = Replaced(Replaced(whole, l.oaza, ""), l.aza, "");
    if (without == whole || without.empty()) continue;
    // 西神楽南字１条 read as 西神楽南字一条: without the 字, the data's digit again.
    std::vector<std::string> printed = PrintedForms(without);
    out.push_back({std::move(without), whole.size(), false});
    for (std::string& form : printed) out.push_back({std::move(form), whole.size(), false});
  }
  if (const auto after = AfterLeadingWard(place)) {
    for (const std::string& whole : split.places) {
      if (whole.size() > *after) out.push_back({whole.substr(*after), whole.size(), false});
    }
  }
  for (const auto& [a, b] : l.variants) {
    for (const auto& [from, to] : {std::pair(a, b), std::pair(b, a)}) {
      if (FindFirstOccurrence(place, from) == std::string::npos) continue;
      out.push_back({Replaced(place, from, to), place.size(), false});
    }
  }
  return out;
}

}  // namespace

std::string AddressAsWritten(std::string_view text) {
  const Letters& l = L();
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t n = CharLengthAt(text, i);
    if (b <= 0x20 || b == 0x7F || At(text, i, l.fullWidthSpace)) {
      i += n;
      continue;
    }
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
      // Ａ is 0x8260, ａ is 0x8281.
      out += '\x82';
      out += static_cast<char>(b <= 'Z' ? 0x60 + (b - 'A') : 0x81 + (b - 'a'));
      ++i;
      continue;
    }
    bool mapped = false;
    // They all lie in the extension rows, whose lead bytes are 0xED and above.
    for (std::size_t k = 0;
         !mapped && static_cast<unsigned char>(text[i]) >= 0xED && k < l.unified.size(); ++k) {
      const auto& [from, to] = l.unified[k];
      if (At(text, i, from)) {
        out += to;
        i += from.size();
        mapped = true;
      }
    }
    if (!mapped) {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

ResolvedAddress ResolveAddress(std::string_view typed, const AddressNames& names,
                               TownAreaNames& towns) {
  ResolvedAddress out;
  AddressResolution& r = out.parts;
  std::string text = AddressAsWritten(typed);
  if (auto code = LetterheadCode(text)) {
    out.code = std::move(code->digits);
    text.erase(0, code->end);
  }
  // The data writes no digit before 条 or 線, so such a name as typed lists nothing, and the
  // split would cut the place at the digit (北1条西 as 北).
  text = NumeralsAsKanji(text);

  AddressParts suffix;
  SplitAddress(text, suffix);
  out.asSplit = suffix;
  if (IsFullWidthReading(text)) {
    // A reading, and nothing else: searched as typed, then as its half-width form.
    r = {std::move(suffix.todoufuken), std::move(suffix.sichoson),
         std::move(suffix.kobetu),     {},
         MatchKind::Reading,           0};
    return out;
  }

  const bool suffixKnown = names.KnowsPrefecture(suffix.todoufuken) &&
                           names.KnowsMunicipality(suffix.sichoson, suffix.todoufuken);
  const KnownAddress split = names.Split(text);
  auto restAfter = [&](std::size_t at) {
    return at < text.size() ? text.substr(at) : std::string();
  };

  if (suffixKnown && !suffix.sichoson.empty() && !suffix.kobetu.empty()) {
    const Scope scope(names, towns, suffix.todoufuken, suffix.sichoson);
    if (auto spelled = scope.Find(suffix.kobetu)) {
      // The suffix split's place follows its prefecture and municipality at once.
      const std::size_t at = suffix.todoufuken.size() + suffix.sichoson.size();
      r = {suffix.todoufuken,    suffix.sichoson,
           std::move(*spelled),  restAfter(at + suffix.kobetu.size()),
           MatchKind::ExactTown, 0};
      return out;
    }
  } else if (suffixKnown && (suffix.kobetu.empty() || split.sichoson.empty())) {
    // A municipality alone, or a place named without its municipality: searched as split, and
    // across the country the split's other places after it.
    const bool place = !suffix.kobetu.empty();
    const std::size_t at = suffix.todoufuken.size() + suffix.sichoson.size() + suffix.kobetu.size();
    r = {suffix.todoufuken,
         suffix.sichoson,
         suffix.kobetu,
         restAfter(at),
         place ? MatchKind::ExactTown : MatchKind::MunicipalityOnly,
         0};
    if (place) {
      for (Candidate& c : Candidates(split)) {
        if (c.place != suffix.kobetu) out.otherPlaces.push_back(std::move(c.place));
      }
    }
    return out;
  }

  if (split.sichoson.empty()) {
    if (split.todoufuken.empty() && split.places.empty()) {
      // Not a name of this set at all: the suffix split's parts, with nothing found.
      r = {std::move(suffix.todoufuken), std::move(suffix.sichoson),
           std::move(suffix.kobetu),     {},
           MatchKind::Nothing,           0};
      return out;
    }
    r = {split.todoufuken, {}, {}, {}, MatchKind::MunicipalityOnly, 0};
    for (const Candidate& c : Candidates(split)) out.otherPlaces.push_back(c.place);
    if (!out.otherPlaces.empty()) {
      r.place = out.otherPlaces.front();
      r.kind = MatchKind::ExactTown;
      out.otherPlaces.erase(out.otherPlaces.begin());
    }
    return out;
  }

  r.prefecture = split.todoufuken;
  r.municipality = split.sichoson;
  const Scope scope(names, towns, r.prefecture, r.municipality);
  std::vector<Candidate> candidates;
  std::string streets;
  if (const auto end = split.places.empty() ? std::nullopt : StreetPartEnd(split.places.front())) {
    // The town after a street part, the street kept for the notes to choose by.
    KnownAddress town = split;
    town.places.clear();
    for (const std::string& place : split.places) {
      if (place.size() > *end) town.places.push_back(place.substr(*end));
    }
    town.placeAt += *end;
    for (Candidate& c : Candidates(town)) {
      c.typedSize += *end;
      c.afterStreet = true;
      candidates.push_back(std::move(c));
    }
    streets = split.places.front().substr(0, *end);
  }
  for (Candidate& c : Candidates(split)) candidates.push_back(std::move(c));
  for (const Candidate& c : candidates) {
    if (auto spelled = scope.Find(c.place)) {
      r.place = std::move(*spelled);
      r.rest = restAfter(split.placeAt + c.typedSize);
      r.kind = c.asSplit ? MatchKind::ExactTown : MatchKind::ShortenedTown;
      if (c.afterStreet) out.streets = std::move(streets);
      return out;
    }
  }
  if (!split.places.empty()) {
    const std::string& place = split.places.back();
    // The whole name found in another ward of the same city beats any shortening of it.
    const std::string city = CityOfWard(r.municipality);
    if (!city.empty()) {
      const Scope wider(names, towns, r.prefecture, city);
      if (auto spelled = wider.Find(place)) {
        r.municipality = city;
        r.place = std::move(*spelled);
        r.rest = restAfter(split.placeAt + place.size());
        r.kind = MatchKind::ShortenedTown;
        return out;
      }
    }
    // Shortened to what exists; the whole name was looked for in every ward of the city first.
    for (std::string shorter = WithoutLastChar(place); !shorter.empty();
         shorter = WithoutLastChar(shorter)) {
      if (auto spelled = scope.Find(shorter)) {
        r.place = std::move(*spelled);
        r.rest = restAfter(split.placeAt + shorter.size());
        r.kind = MatchKind::ShortenedTown;
        return out;
      }
    }
  }
  r.kind = MatchKind::MunicipalityOnly;
  r.rest = restAfter(split.placeAt);
  return out;
}

}  // namespace pomaret
