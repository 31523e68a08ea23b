#include "lookup/address_resolver.h"

#include <algorithm>
#include <array>
#include <utility>

#include "lookup/address_split.h"
#include "lookup/code_text.h"
#include "lookup/kana_reading.h"
#include "lookup/name_variants.h"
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
  std::string readAs = Utf8ToCp932(" を ");
  std::string searched = Utf8ToCp932(" として検索");
  std::string also = Utf8ToCp932("、");
  std::string quoteOpen = Utf8ToCp932("「");
  std::string quoteClose = Utf8ToCp932("」");
  std::string as = Utf8ToCp932("を");
  std::string searchedTight = Utf8ToCp932("として検索");
  std::string near = Utf8ToCp932("に近い町域が複数: ");
  std::string town = Utf8ToCp932("町");
  std::string village = Utf8ToCp932("村");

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

  // The same with other forms of its characters (FoldVariants), for a place none holds as typed.
  std::optional<std::string> FindVariant(std::string_view place) const {
    if (place.empty() || !HasVariants(place)) return std::nullopt;
    for (const std::uint32_t number : numbers_) {
      if (auto spelled = towns_.TownHoldingVariant(number, place)) return spelled;
    }
    return std::nullopt;
  }

  // The spellings one edit away from `place` (TownsOneEditAway) over every municipality, each once.
  std::vector<std::string> FindOneEditAway(std::string_view place) const {
    std::vector<std::string> out;
    for (const std::uint32_t number : numbers_) {
      for (std::string& near : towns_.TownsOneEditAway(number, place)) {
        if (std::find(out.begin(), out.end(), near) == out.end()) out.push_back(std::move(near));
      }
    }
    return out;
  }

  bool Empty() const { return numbers_.empty(); }
  const std::vector<std::uint32_t>& Numbers() const { return numbers_; }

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
  return out;
}

// The text the splits read: as written (AddressAsWritten), the letterhead's code taken into `code`.
// `origin` gets where each of its bytes stands in `typed`, the text as the user gave it, which is
// `searched` itself when it is empty or does not read as the same text.
std::string TextToSplit(std::string_view searched, std::string_view& typed, std::string& code,
                        std::vector<std::size_t>& origin) {
  std::string text = AddressAsWritten(searched);
  if (typed.empty() || AddressAsWritten(typed, &origin) != text) {
    typed = searched;
    AddressAsWritten(searched, &origin);
  }
  if (auto leading = LetterheadCode(text)) {
    code = std::move(leading->digits);
    text.erase(0, leading->end);
    origin.erase(origin.begin(), origin.begin() + static_cast<std::ptrdiff_t>(leading->end));
  }
  // The data writes no digit before 条 or 線, so such a name as typed lists nothing, and the
  // split would cut the place at the digit (北1条西 as 北).
  return NumeralsAsKanji(text, &origin);
}

// The rest handed back as the user wrote it, with its spaces, widths and letters; the rest as read
// goes on to the notes. Every rest the resolution takes is an end of the text read.
void KeepTypedRest(const std::string& text, const std::vector<std::size_t>& origin,
                   std::string_view typed, ResolvedAddress& out) {
  std::string& rest = out.parts.rest;
  out.readRest = rest;
  if (rest.empty() || rest.size() > text.size()) {
    rest.clear();
    return;
  }
  rest = std::string(typed.substr(origin[text.size() - rest.size()]));
}

// A name read through a gone municipality or a variant character is never the exact one: the
// kind says how, and readAs what was read.
void MarkReadOtherwise(const KnownAddress& split, AddressResolution& r) {
  if (r.kind == MatchKind::ExactTown || r.kind == MatchKind::ShortenedTown ||
      r.kind == MatchKind::Variant) {
    r.kind = !split.former.empty() ? MatchKind::OldMunicipality
             : split.corrected     ? MatchKind::Corrected
                                   : MatchKind::Variant;
  }
  r.readAs = r.readAs.empty() ? split.readAs : split.readAs + L().also + r.readAs;
}

// The places of municipality split.sichoson, as the split found it: as typed, in the city's other
// wards, with other forms of its characters, and last shortened.
void ResolveInMunicipality(const KnownAddress& split, const std::string& text,
                           const AddressNames& names, TownAreaNames& towns, ResolvedAddress& out) {
  const Letters& l = L();
  AddressResolution& r = out.parts;
  auto restAfter = [&](std::size_t at) {
    return at < text.size() ? text.substr(at) : std::string();
  };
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
      return;
    }
  }
  if (!split.places.empty()) {
    const std::string& place = split.places.back();
    // Another form of a character: the whole name, only written otherwise, in the municipality
    // before the name in the city's other wards, and in those before any shortening.
    auto byVariant = [&](const Scope& where, const std::string& municipality) {
      for (const Candidate& c : candidates) {
        if (!c.asSplit) continue;
        std::optional<std::string> spelled = where.FindVariant(c.place);
        if (!spelled) continue;
        r.municipality = municipality;
        r.readAs = text.substr(split.placeAt, c.typedSize) + l.readAs + *spelled + l.searched;
        r.place = std::move(*spelled);
        r.rest = restAfter(split.placeAt + c.typedSize);
        r.kind = MatchKind::Variant;
        if (c.afterStreet) out.streets = std::move(streets);
        return true;
      }
      return false;
    };
    if (byVariant(scope, r.municipality)) return;
    // The whole name found in another ward of the same city beats any shortening of it.
    const std::string city = CityOfWard(r.municipality);
    if (!city.empty()) {
      const Scope wider(names, towns, r.prefecture, city);
      if (auto spelled = wider.Find(place)) {
        r.municipality = city;
        r.place = std::move(*spelled);
        r.rest = restAfter(split.placeAt + place.size());
        r.kind = MatchKind::ShortenedTown;
        return;
      }
      if (byVariant(wider, city)) return;
    }
    // One character mistyped: a town of the whole name's length beats a much shorter one the
    // shortening would reach (六本本 is 六本木, not 六本), and of two equally near names neither
    // is guessed: the rows of both are listed for the clerk to choose.
    for (const Candidate& c : candidates) {
      if (!c.asSplit) continue;
      const std::vector<std::string> near = scope.FindOneEditAway(c.place);
      if (near.empty()) continue;
      const std::string typedPlace = text.substr(split.placeAt, c.typedSize);
      if (near.size() > 1) {
        r.readAs = l.quoteOpen + typedPlace + l.quoteClose + l.near;
        for (std::size_t k = 0; k < near.size(); ++k) {
          r.readAs += (k ? l.also : std::string()) + near[k];
        }
        out.nearPlaces = near;
      }
      if (near.size() == 1) {
        r.readAs = l.quoteOpen + typedPlace + l.quoteClose + l.as + l.quoteOpen + near.front() +
                   l.quoteClose + l.searchedTight;
      }
      r.place = near.front();
      r.rest = restAfter(split.placeAt + c.typedSize);
      r.kind = MatchKind::Corrected;
      if (c.afterStreet) out.streets = std::move(streets);
      return;
    }
    // Shortened to what exists; the whole name was looked for in every ward of the city first.
    for (std::string shorter = WithoutLastChar(place); !shorter.empty();
         shorter = WithoutLastChar(shorter)) {
      if (auto spelled = scope.Find(shorter)) {
        r.place = std::move(*spelled);
        r.rest = restAfter(split.placeAt + shorter.size());
        r.kind = MatchKind::ShortenedTown;
        return;
      }
    }
  }
  r.kind = MatchKind::MunicipalityOnly;
  r.rest = restAfter(split.placeAt);
  r.placeNotFound = !split.places.empty();
}

// A ward written without its city (中区丸の内): its towns in every city with a ward of that
// name, as the municipality part of a ward the split by suffix keeps (港区芝). False, the text left
// to the search across the country, when no such ward holds the whole place.
bool ResolveWardAlone(const KnownAddress& split, const std::string& text, const AddressNames& names,
                      TownAreaNames& towns, ResolvedAddress& out) {
  const Letters& l = L();
  if (split.places.empty() || split.placeAt != split.todoufuken.size()) return false;
  const std::optional<std::size_t> after = AfterLeadingWard(split.places.front());
  if (!after) return false;
  const std::string ward = split.places.front().substr(0, *after);
  std::string prefectures;  // of the cities with the ward, for the scope
  bool any = false;
  for (const AddressNames::Municipality& city : names.Municipalities()) {
    const std::string& name = city.name;
    if (name.size() > ward.size() + l.shi.size() &&
        name.compare(name.size() - ward.size(), ward.size(), ward) == 0 &&
        name.compare(name.size() - ward.size() - l.shi.size(), l.shi.size(), l.shi) == 0 &&
        ContainsBytes(names.PrefectureName(city.prefecture), split.todoufuken)) {
      any = true;
      break;
    }
  }
  if (!any) return false;
  KnownAddress inWard = split;
  inWard.sichoson = ward;
  inWard.placeAt = split.placeAt + ward.size();
  inWard.places.clear();
  for (const std::string& place : split.places) {
    if (place.size() > ward.size() && place.compare(0, ward.size(), ward) == 0) {
      inWard.places.push_back(place.substr(ward.size()));
    }
  }
  if (inWard.places.empty()) return false;
  ResolvedAddress tried = out;
  ResolveInMunicipality(inWard, text, names, towns, tried);
  AddressResolution& r = tried.parts;
  if (r.kind != MatchKind::ExactTown && r.kind != MatchKind::Variant &&
      r.kind != MatchKind::Corrected) {
    return false;
  }
  // The cities whose ward holds the place: one is searched alone, several together.
  const Scope scope(names, towns, r.prefecture, r.municipality);
  std::vector<std::string> holding;
  for (const AddressNames::Municipality& city : names.Municipalities()) {
    if (std::find(scope.Numbers().begin(), scope.Numbers().end(), city.number) !=
            scope.Numbers().end() &&
        city.name.size() > ward.size() && towns.TownHolding(city.number, r.place)) {
      holding.push_back(city.name);
    }
  }
  if (holding.empty()) return false;
  std::string read = l.quoteOpen + ward + l.quoteClose + l.as + l.quoteOpen;
  for (std::size_t k = 0; k < holding.size(); ++k)
    read += (k ? l.also : std::string()) + holding[k];
  read += l.quoteClose + l.searchedTight;
  r.readAs = r.readAs.empty() ? read : read + l.also + r.readAs;
  if (holding.size() == 1) r.municipality = holding.front();
  if (r.kind == MatchKind::ExactTown) r.kind = MatchKind::WardAlone;
  out = std::move(tried);
  return true;
}

// The gone municipality's name as the towns of what it became begin with it: the name without its
// 市, 町 or 村 (国分市中央 -> 国分中央), the whole name (古川町三之町), and the name as a ward the
// town areas are grouped in (原町市本町 -> 原町区本町).
std::vector<std::string> FormerPrefixes(std::string_view former) {
  const Letters& l = L();
  std::string stem(former);
  for (const std::string* sign : {&l.shi, &l.town, &l.village}) {
    if (former.size() > sign->size() && former.substr(former.size() - sign->size()) == *sign) {
      stem = std::string(former.substr(0, former.size() - sign->size()));
    }
  }
  std::vector<std::string> out{stem};
  if (stem != former) out.emplace_back(former);
  out.push_back(stem + l.ku);
  return out;
}

// A town of a gone municipality in what it became: in the ward named after it, with the gone
// name before the town, then as typed; in each municipality it became, in the table's order.
// False when no town area holds the place any of these ways.
bool ResolveFormer(const KnownAddress& split, const std::string& text, const AddressNames& names,
                   TownAreaNames& towns, ResolvedAddress& out) {
  const Letters& l = L();
  AddressResolution& r = out.parts;
  const std::vector<Candidate> candidates = Candidates(split);
  if (candidates.empty()) return false;
  std::vector<std::pair<std::string, std::string>> became{{split.todoufuken, split.sichoson}};
  for (const auto& other : split.formerOthers) became.push_back(other);
  const std::vector<std::string> prefixes = FormerPrefixes(split.former);
  auto found = [&](const std::string& prefecture, const std::string& municipality,
                   const Candidate& c, std::string spelled) {
    r.prefecture = prefecture;
    r.municipality = municipality;
    r.place = std::move(spelled);
    r.rest = split.placeAt + c.typedSize < text.size() ? text.substr(split.placeAt + c.typedSize)
                                                       : std::string();
    r.kind = MatchKind::OldMunicipality;
    r.readAs = split.readAs;
    return true;
  };
  for (const auto& [prefecture, municipality] : became) {
    const std::string ward = municipality + prefixes.back();
    if (names.KnowsMunicipality(ward, prefecture)) {
      const Scope inWard(names, towns, prefecture, ward);
      for (const Candidate& c : candidates) {
        if (auto spelled = inWard.Find(c.place)) return found(prefecture, ward, c, *spelled);
      }
    }
    const Scope scope(names, towns, prefecture, municipality);
    for (const std::string& prefix : prefixes) {
      for (const Candidate& c : candidates) {
        if (auto spelled = scope.Find(prefix + c.place)) {
          return found(prefecture, municipality, c, *spelled);
        }
      }
    }
    for (const Candidate& c : candidates) {
      if (auto spelled = scope.Find(c.place)) return found(prefecture, municipality, c, *spelled);
    }
  }
  (void)l;
  return false;
}

}  // namespace

bool OneEditApart(std::string_view a, std::string_view b) {
  if (a.size() < b.size()) std::swap(a, b);
  std::size_t i = 0, j = 0;
  // The common beginning, then the common end of what is left.
  while (i < a.size() && j < b.size()) {
    const std::size_t n = CharLengthAt(a, i);
    if (n != CharLengthAt(b, j) || a.substr(i, n) != b.substr(j, n)) break;
    i += n;
    j += n;
  }
  std::size_t ea = a.size(), eb = b.size();
  auto lastChar = [](std::string_view s, std::size_t from, std::size_t end) {
    std::size_t last = from;
    for (std::size_t k = from; k < end; k += CharLengthAt(s, k)) last = k;
    return last;
  };
  while (ea > i && eb > j) {
    const std::size_t la = lastChar(a, i, ea), lb = lastChar(b, j, eb);
    if (a.substr(la, ea - la) != b.substr(lb, eb - lb)) break;
    ea = la;
    eb = lb;
  }
  const std::string_view midA = a.substr(i, ea - i), midB = b.substr(j, eb - j);
  auto chars = [](std::string_view s) {
    std::size_t n = 0;
    for (std::size_t k = 0; k < s.size(); k += CharLengthAt(s, k)) ++n;
    return n;
  };
  const std::size_t ca = chars(midA), cb = chars(midB);
  return (ca == 1 && cb <= 1) || (ca == 0 && cb == 1);
}

std::string BeginningOneEditAway(std::string_view name, std::string_view typed) {
  std::vector<std::size_t> ends;  // character boundaries of name, after its first character
  for (std::size_t i = 0; i < name.size();) {
    i += CharLengthAt(name, i);
    ends.push_back(i);
  }
  std::size_t typedChars = 0;
  for (std::size_t k = 0; k < typed.size(); k += CharLengthAt(typed, k)) ++typedChars;
  if (typedChars < 2) return {};
  // Only beginnings within a character of the typed length can be one edit away.
  for (std::size_t m = std::min(ends.size(), typedChars + 1); m + 1 >= typedChars && m >= 2; --m) {
    const std::string_view head = name.substr(0, ends[m - 1]);
    if (typed.substr(0, head.size()) == head) continue;
    if (OneEditApart(head, typed)) return std::string(head);
  }
  return {};
}

std::string AddressAsWritten(std::string_view text, std::vector<std::size_t>* origin) {
  const Letters& l = L();
  std::string out;
  out.reserve(text.size() + 8);
  if (origin) origin->clear();
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t n = CharLengthAt(text, i);
    if (b <= 0x20 || b == 0x7F || At(text, i, l.fullWidthSpace)) {
      i += n;
    } else if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
      // Ａ is 0x8260, ａ is 0x8281.
      out += '\x82';
      out += static_cast<char>(b <= 'Z' ? 0x60 + (b - 'A') : 0x81 + (b - 'a'));
      ++i;
    } else {
      bool mapped = false;
      // They all lie in the extension rows, whose lead bytes are 0xED and above.
      for (std::size_t k = 0; !mapped && b >= 0xED && k < l.unified.size(); ++k) {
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
    if (origin) origin->resize(out.size(), start);
  }
  return out;
}

namespace {

void ResolveWritten(const std::string& text, const AddressNames& names, TownAreaNames& towns,
                    ResolvedAddress& out) {
  AddressResolution& r = out.parts;

  AddressParts suffix;
  SplitAddress(text, suffix);
  out.asSplit = suffix;
  if (IsFullWidthReading(text)) {
    // A reading, and nothing else: searched as typed, then as its half-width form.
    r = {std::move(suffix.todoufuken), std::move(suffix.sichoson),
         std::move(suffix.kobetu),     {},
         MatchKind::Reading,           0};
    return;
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
      return;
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
    // Known only through the letters names write either way (龍ヶ崎市 for 龍ケ崎市): searched as
    // the data spells it, which the split found.
    if (!split.sichoson.empty() && !ContainsBytes(split.sichoson, suffix.sichoson) &&
        split.sichoson.size() >= suffix.sichoson.size()) {
      r.municipality = split.sichoson.substr(split.sichoson.size() - suffix.sichoson.size());
    }
    if (place) {
      out.placesAsSplit = 1;
      for (Candidate& c : Candidates(split)) {
        if (c.place == suffix.kobetu) continue;
        if (c.asSplit && out.placesAsSplit == out.otherPlaces.size() + 1) ++out.placesAsSplit;
        out.otherPlaces.push_back(std::move(c.place));
      }
    }
    return;
  }

  if (split.sichoson.empty() && ResolveWardAlone(split, text, names, towns, out)) return;
  if (split.sichoson.empty()) {
    if (split.todoufuken.empty() && split.places.empty()) {
      // Not a name of this set at all: the suffix split's parts, with nothing found.
      r = {std::move(suffix.todoufuken), std::move(suffix.sichoson),
           std::move(suffix.kobetu),     {},
           MatchKind::Nothing,           0};
      return;
    }
    r = {split.todoufuken, {}, {}, {}, MatchKind::MunicipalityOnly, 0};
    for (const Candidate& c : Candidates(split)) {
      if (c.asSplit && out.placesAsSplit == out.otherPlaces.size()) ++out.placesAsSplit;
      out.otherPlaces.push_back(c.place);
    }
    if (!out.otherPlaces.empty()) {
      r.place = out.otherPlaces.front();
      r.kind = MatchKind::ExactTown;
      out.otherPlaces.erase(out.otherPlaces.begin());
    }
    return;
  }

  ResolveInMunicipality(split, text, names, towns, out);
  if (!split.readAs.empty()) MarkReadOtherwise(split, r);
}

// ResolveOtherwise's reading of the text: false when it names nothing otherwise.
bool ResolveWrittenOtherwise(const std::string& text, const AddressNames& names,
                             TownAreaNames& towns, ResolvedAddress& out) {
  AddressResolution& r = out.parts;
  if (IsFullWidthReading(text)) return false;
  const KnownAddress split = names.SplitOtherwise(text);
  if (split.readAs.empty()) return false;
  SplitAddress(text, out.asSplit);
  if (split.sichoson.empty()) {
    // A prefecture read otherwise, and no municipality: its places as the typed split tries them.
    r = {split.todoufuken, {}, {}, {}, MatchKind::MunicipalityOnly, 0};
    for (const Candidate& c : Candidates(split)) out.otherPlaces.push_back(c.place);
    if (!out.otherPlaces.empty()) {
      r.place = out.otherPlaces.front();
      r.kind = MatchKind::Variant;
      out.otherPlaces.erase(out.otherPlaces.begin());
    }
    r.readAs = split.readAs;
    return true;
  }
  if (!split.former.empty() && ResolveFormer(split, text, names, towns, out)) return true;
  ResolveInMunicipality(split, text, names, towns, out);
  MarkReadOtherwise(split, r);
  return true;
}

}  // namespace

ResolvedAddress ResolveAddress(std::string_view searched, const AddressNames& names,
                               TownAreaNames& towns, std::string_view typed) {
  ResolvedAddress out;
  std::vector<std::size_t> origin;
  const std::string text = TextToSplit(searched, typed, out.code, origin);
  ResolveWritten(text, names, towns, out);
  KeepTypedRest(text, origin, typed, out);
  return out;
}

std::optional<ResolvedAddress> ResolveOtherwise(std::string_view searched,
                                                const AddressNames& names, TownAreaNames& towns,
                                                std::string_view typed) {
  ResolvedAddress out;
  std::vector<std::size_t> origin;
  const std::string text = TextToSplit(searched, typed, out.code, origin);
  if (!ResolveWrittenOtherwise(text, names, towns, out)) return std::nullopt;
  KeepTypedRest(text, origin, typed, out);
  return out;
}

}  // namespace pomaret
