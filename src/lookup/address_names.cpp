#include "lookup/address_names.h"

#include <algorithm>
#include <bitset>

#include "lookup/address_resolver.h"
#include "lookup/name_variants.h"
#include "platform/codepage.h"

namespace pomaret {

namespace {

// No stored place name (KobetuMei, str[64]) is longer, so no longer place can be found.
constexpr std::size_t kLongestPlaceName = 64;

struct Signs {
  std::string gun = Utf8ToCp932("郡");
  std::string shi = Utf8ToCp932("市");
  std::string ku = Utf8ToCp932("区");
  std::string machi = Utf8ToCp932("町");
  std::string mura = Utf8ToCp932("村");
  std::string oaza = Utf8ToCp932("大字");
  std::string aza = Utf8ToCp932("字");
  std::string formerMark = Utf8ToCp932("旧 ");
  std::string readAs = Utf8ToCp932(" を ");
  std::string searched = Utf8ToCp932(" として検索");
  std::string also = Utf8ToCp932("、");
  // Double-byte characters by their code (lead * 256 + trail), so that a scan of a long text
  // tests each character once.
  std::bitset<65536> numerals = Set("〇一二三四五六七八九十百千");
  std::bitset<65536> counters = Set("丁番号");
  std::bitset<65536> fullWidthDigits = Set("０１２３４５６７８９");

  static std::bitset<65536> Set(const char* utf8) {
    const std::string cp = Utf8ToCp932(utf8);
    std::bitset<65536> set;
    for (std::size_t k = 0; k + 1 < cp.size(); k += 2) set.set(Code(cp, k));
    return set;
  }
  static std::size_t Code(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]) * 256u + static_cast<unsigned char>(text[i + 1]);
  }
};

const Signs& S() {
  static const Signs signs;
  return signs;
}

// True when the character at `i` is a double-byte character of `set`.
bool IsOneOf(std::string_view text, std::size_t i, const std::bitset<65536>& set) {
  if (i + 1 >= text.size() || CharLength(static_cast<unsigned char>(text[i])) != 2) return false;
  return set.test(Signs::Code(text, i));
}

// The next character boundary after `i`; a lone lead byte at the end counts as one byte.
std::size_t NextChar(std::string_view text, std::size_t i) { return i + CharLengthAt(text, i); }

bool StartsWith(std::string_view text, std::string_view head) {
  return text.substr(0, head.size()) == head;
}

// On a character boundary: the last character of `text` is `tail` (one double-byte character).
bool EndsWith(std::string_view text, std::string_view tail) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < text.size(); i = NextChar(text, i)) last = i;
  return !text.empty() && text.substr(last) == tail;
}

// The first eight bytes of `text`, the first the highest, zeros after its end: two texts whose
// heads differ are in the order of their heads, unsigned byte by byte, a prefix first.
std::uint64_t OrderHead(std::string_view text) {
  std::uint64_t head = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    head = head << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
  }
  return head;
}

// FoldNameLetters on the string itself.
void FoldInPlace(std::string& out) {
  for (std::size_t i = 0; i + 1 < out.size(); i = NextChar(out, i)) {
    const auto lead = static_cast<unsigned char>(out[i]);
    const auto trail = static_cast<unsigned char>(out[i + 1]);
    // ヶ 0x8396, ヵ 0x8395, カ 0x834A and が 0x82AA become ケ 0x8350.
    if (lead == 0x83 && (trail == 0x96 || trail == 0x95 || trail == 0x4A)) out[i + 1] = '\x50';
    if (lead == 0x82 && trail == 0xAA) {
      out[i] = '\x83';
      out[i + 1] = '\x50';
    }
  }
}

}  // namespace

std::string FoldNameLetters(std::string_view text) {
  std::string out(text);
  FoldInPlace(out);
  return out;
}

std::vector<std::size_t> BlockNumberStarts(std::string_view rest) {
  const Signs& s = S();
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < rest.size();) {
    const char c = rest[i];
    if (c == ' ' || (c >= '0' && c <= '9') || IsOneOf(rest, i, s.fullWidthDigits)) {
      starts.push_back(i);
      return starts;
    }
    if (IsOneOf(rest, i, s.numerals)) {
      std::size_t end = i;
      while (IsOneOf(rest, end, s.numerals)) end += 2;
      if (IsOneOf(rest, end, s.counters)) starts.push_back(i);
      i = end;
      continue;
    }
    i = NextChar(rest, i);
  }
  starts.push_back(rest.size());
  return starts;
}

void AddressNames::AddPrefecture(std::uint32_t number, std::string_view name) {
  prefectures_.push_back({number, std::string(name), FoldNameLetters(name)});
  longestPrefecture_ = std::max(longestPrefecture_, name.size());
}

void AddressNames::Reserve(std::size_t municipalities) {
  municipalities_.reserve(municipalities);
  // Most municipalities have one key, a town or village of a county or a ward a second.
  keys_.reserve(2 * municipalities);
}

void AddressNames::AddKey(std::size_t at, std::size_t size, std::size_t partSize) {
  if (size == 0) return;
  const Municipality& city = municipalities_.back();
  const std::string_view spelled = std::string_view(city.name).substr(at, size);
  Key& key = keys_.emplace_back();
  key.folded.assign(spelled);
  FoldInPlace(key.folded);
  key.prefecture = city.prefecture;
  key.municipality = static_cast<std::uint32_t>(municipalities_.size() - 1);
  key.spelledAt = static_cast<std::uint32_t>(at);
  key.spelledSize = static_cast<std::uint32_t>(size);
  key.partSize = static_cast<std::uint32_t>(partSize);
  longestKey_ = std::max(longestKey_, size);
}

void AddressNames::AddMunicipality(std::uint32_t prefecture, std::uint32_t number,
                                   std::string_view name) {
  const Signs& s = S();
  municipalities_.push_back({prefecture, number, std::string(name), BytePairs::Of(name)});
  AddKey(0, name.size(), name.size());
  // A town or village is often written without its county; a city may hold 郡 in its own name
  // (小郡市, 蒲郡市).
  const std::size_t gun = FindFirstOccurrence(name, s.gun);
  if (gun != std::string_view::npos && (EndsWith(name, s.machi) || EndsWith(name, s.mura))) {
    AddKey(gun + 2, name.size() - (gun + 2), name.size());
  }
  // A ward of a designated city: the city alone names all its wards.
  const std::size_t shi = FindFirstOccurrence(name, s.shi);
  if (shi != std::string_view::npos && name.size() > shi + 2 + s.ku.size() &&
      EndsWith(name, s.ku)) {
    AddKey(0, shi + 2, shi + 2);
  }
}

void AddressNames::AddFormer(std::string_view prefecture, std::string_view before,
                             std::string_view afterPrefecture, std::string_view after) {
  const Signs& s = S();
  const Prefecture* from = FindPrefecture(FoldNameLetters(prefecture));
  const Prefecture* to = FindPrefecture(FoldNameLetters(afterPrefecture));
  if (!from || !to || before.empty() || after.empty()) return;
  const std::size_t gun = FindFirstOccurrence(before, s.gun);
  const bool county = gun != std::string_view::npos && gun + 2 < before.size() &&
                      (EndsWith(before, s.machi) || EndsWith(before, s.mura));
  const std::string_view name = county ? before.substr(gun + 2) : before;
  for (const std::string_view form : {before, name}) {
    formers_.push_back(
        {FoldNameLetters(form), from->number, std::string(name), to->number, std::string(after)});
    longestFormer_ = std::max(longestFormer_, form.size());
    if (!county) break;
  }
}

void AddressNames::Seal() {
  // The name decides most pairs, so it is compared once, three-way. The written form comes last
  // only so that the order is total: keys equal up to it are one key.
  auto before = [this](const Key& a, const Key& b) {
    if (const int c = a.folded.compare(b.folded); c != 0) return c < 0;
    if (a.prefecture != b.prefecture) return a.prefecture < b.prefecture;
    if (const int c = Part(a).compare(Part(b)); c != 0) return c < 0;
    return Spelled(a) < Spelled(b);
  };
  auto same = [this](const Key& a, const Key& b) {
    return a.folded == b.folded && a.prefecture == b.prefecture && Part(a) == Part(b);
  };
  // The positions are sorted, each beside the first eight bytes of its name, which compare as one
  // number in the same order and decide most pairs; then each key is moved once, into its place.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> order;
  order.reserve(keys_.size());
  for (std::uint32_t at = 0; at < keys_.size(); ++at) {
    order.emplace_back(OrderHead(keys_[at].folded), at);
  }
  std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return before(keys_[a.second], keys_[b.second]);
  });
  std::vector<Key> sorted;
  sorted.reserve(keys_.size());
  for (const auto& [head, at] : order) {
    if (sorted.empty() || !same(sorted.back(), keys_[at])) sorted.push_back(std::move(keys_[at]));
  }
  keys_ = std::move(sorted);

  variantKeys_.clear();
  variantKeys_.reserve(keys_.size());
  for (std::uint32_t at = 0; at < keys_.size(); ++at) {
    variantKeys_.emplace_back(FoldVariants(keys_[at].folded), at);
  }
  std::sort(variantKeys_.begin(), variantKeys_.end());
  variantPrefectures_.clear();
  for (const Prefecture& p : prefectures_) variantPrefectures_.push_back(FoldVariants(p.folded));
  std::stable_sort(formers_.begin(), formers_.end(),
                   [](const Former& a, const Former& b) { return a.folded < b.folded; });
}

std::string AddressNames::LongestKey(const std::vector<std::pair<std::string, std::uint32_t>>& keys,
                                     std::string_view folded, std::size_t pos,
                                     std::uint32_t prefecture, std::size_t* end) const {
  std::vector<std::size_t> ends;
  for (std::size_t i = pos; i < folded.size() && i - pos < longestKey_;) {
    i = NextChar(folded, i);
    ends.push_back(i);
  }
  for (auto e = ends.rbegin(); e != ends.rend(); ++e) {
    const std::string_view want = folded.substr(pos, *e - pos);
    auto it = std::lower_bound(keys.begin(), keys.end(), want,
                               [](const auto& k, std::string_view f) { return k.first < f; });
    std::vector<const Key*> found;
    for (; it != keys.end() && it->first == want; ++it) {
      const Key& key = keys_[it->second];
      if (prefecture == 0 || key.prefecture == prefecture) found.push_back(&key);
    }
    if (found.empty()) continue;
    *end = *e;
    const bool onePart = std::all_of(found.begin(), found.end(),
                                     [&](const Key* k) { return Part(*k) == Part(*found[0]); });
    return std::string(onePart ? Part(*found[0]) : Spelled(*found[0]));
  }
  return {};
}

std::vector<std::pair<std::string, std::string>> AddressNames::Became(
    std::string_view folded, std::uint32_t prefecture) const {
  std::vector<std::pair<std::string, std::string>> out;
  // A table may name a change twice or in a circle: a chain longer than the years covered is one.
  std::vector<std::pair<std::string, std::uint32_t>> todo{{std::string(folded), prefecture}};
  for (int step = 0; step < 16 && !todo.empty(); ++step) {
    auto [name, number] = std::move(todo.front());
    todo.erase(todo.begin());
    auto it = std::lower_bound(formers_.begin(), formers_.end(), name,
                               [](const Former& f, const std::string& n) { return f.folded < n; });
    for (; it != formers_.end() && it->folded == name; ++it) {
      if (number != 0 && it->prefecture != number) continue;
      const std::string after = FoldNameLetters(it->after);
      const std::vector<const Key*> keys = KeysFor(after, it->afterPrefecture);
      if (keys.empty()) {
        todo.emplace_back(after, it->afterPrefecture);
        continue;
      }
      const bool onePart = std::all_of(keys.begin(), keys.end(),
                                       [&](const Key* k) { return Part(*k) == Part(*keys[0]); });
      std::pair<std::string, std::string> part(PrefectureName(it->afterPrefecture),
                                               onePart ? Part(*keys[0]) : Spelled(*keys[0]));
      if (std::find(out.begin(), out.end(), part) == out.end()) out.push_back(std::move(part));
    }
  }
  return out;
}

bool AddressNames::ReadFormer(std::string_view text, std::string_view folded, std::size_t& pos,
                              std::uint32_t prefecture, KnownAddress& out) const {
  const Signs& s = S();
  std::vector<std::size_t> ends;
  for (std::size_t i = pos; i < folded.size() && i - pos < longestFormer_;) {
    i = NextChar(folded, i);
    ends.push_back(i);
  }
  for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
    std::vector<std::pair<std::string, std::string>> became =
        Became(folded.substr(pos, *end - pos), prefecture);
    if (became.empty()) continue;
    const std::string_view typed = text.substr(pos, *end - pos);
    auto it = std::lower_bound(formers_.begin(), formers_.end(), folded.substr(pos, *end - pos),
                               [](const Former& f, std::string_view n) { return f.folded < n; });
    out.former = it->name;
    out.todoufuken = became.front().first;
    out.sichoson = became.front().second;
    out.readAs = s.formerMark + std::string(typed) + s.readAs + out.sichoson + s.searched;
    became.erase(became.begin());
    out.formerOthers = std::move(became);
    pos = *end;
    return true;
  }
  return false;
}

const AddressNames::Prefecture* AddressNames::FindPrefecture(std::string_view folded) const {
  for (const Prefecture& p : prefectures_) {
    if (p.folded == folded) return &p;
  }
  return nullptr;
}

std::string_view AddressNames::PrefectureName(std::uint32_t number) const {
  for (const Prefecture& p : prefectures_) {
    if (p.number == number) return p.name;
  }
  return {};
}

std::vector<const AddressNames::Key*> AddressNames::KeysFor(std::string_view folded,
                                                            std::uint32_t prefecture) const {
  auto lower = std::lower_bound(keys_.begin(), keys_.end(), folded,
                                [](const Key& k, std::string_view f) { return k.folded < f; });
  std::vector<const Key*> found;
  for (auto it = lower; it != keys_.end() && it->folded == folded; ++it) {
    if (prefecture == 0 || it->prefecture == prefecture) found.push_back(&*it);
  }
  return found;
}

bool AddressNames::KnowsPrefecture(std::string_view name) const {
  if (name.empty()) return true;
  return name.size() <= longestPrefecture_ && FindPrefecture(FoldNameLetters(name)) != nullptr;
}

bool AddressNames::KnowsMunicipality(std::string_view name, std::string_view prefecture) const {
  if (name.empty()) return true;
  if (name.size() > longestKey_) return false;
  std::uint32_t number = 0;
  if (!prefecture.empty()) {
    const Prefecture* p = FindPrefecture(FoldNameLetters(prefecture));
    if (!p) return false;
    number = p->number;
  }
  return !KeysFor(FoldNameLetters(name), number).empty();
}

const AddressNames::Key* AddressNames::KeyOneEditAway(std::string_view folded, std::size_t pos,
                                                      std::uint32_t prefecture,
                                                      std::size_t* end) const {
  const Signs& s = S();
  std::vector<std::size_t> ends;  // character boundaries after pos
  for (std::size_t i = pos; i < folded.size() && i - pos <= longestKey_ + 2;) {
    i = NextChar(folded, i);
    ends.push_back(i);
  }
  struct Near {
    const Key* key;
    std::size_t end;
  };
  std::vector<Near> near;
  for (const Key& key : keys_) {
    if (key.prefecture != prefecture) continue;
    std::size_t chars = 0;
    for (std::size_t k = 0; k < key.folded.size(); k = NextChar(key.folded, k)) ++chars;
    // Short names have too many neighbours.
    if (chars < 3) continue;
    for (std::size_t m = chars - 1; m <= chars + 1 && m <= ends.size(); ++m) {
      const std::string_view head = folded.substr(pos, ends[m - 1] - pos);
      if (OneEditApart(key.folded, head)) near.push_back({&key, ends[m - 1]});
    }
  }
  if (near.empty()) return nullptr;
  for (const Near& n : near) {
    if (Part(*n.key) != Part(*near.front().key)) return nullptr;
  }
  // Where the typed name ends: at its own sign (山ロ市), else where only the sign is missing
  // (つくば for つくば市), else where every near reading ends alike.
  auto signBefore = [&](std::size_t at) {
    for (const std::string* sign : {&s.shi, &s.machi, &s.mura, &s.ku}) {
      if (at >= sign->size() + pos && folded.compare(at - sign->size(), sign->size(), *sign) == 0)
        return true;
    }
    return false;
  };
  const Near* chosen = nullptr;
  for (const Near& n : near) {
    if (signBefore(n.end)) chosen = &n;
  }
  for (const Near& n : near) {
    if (chosen) break;
    const std::string_view head = folded.substr(pos, n.end - pos);
    if (n.key->folded.size() > head.size() && n.key->folded.compare(0, head.size(), head) == 0) {
      chosen = &n;
    }
  }
  if (!chosen) {
    for (const Near& n : near) {
      if (n.end != near.front().end) return nullptr;
    }
    chosen = &near.front();
  }
  *end = chosen->end;
  return chosen->key;
}

KnownAddress AddressNames::Split(std::string_view text) const { return SplitAs(text, false); }

KnownAddress AddressNames::SplitOtherwise(std::string_view text) const {
  KnownAddress out = SplitAs(text, true);
  if (out.readAs.empty()) return {};
  return out;
}

KnownAddress AddressNames::SplitAs(std::string_view text, bool otherwise) const {
  const Signs& s = S();
  // Names stand only at the start: the rest of a long text needs no folding.
  const std::string folded = FoldNameLetters(text.substr(
      0,
      longestPrefecture_ + (otherwise ? std::max(longestKey_, longestFormer_) : longestKey_) + 1));
  KnownAddress out;
  std::size_t pos = 0;
  std::uint32_t prefecture = 0;
  for (const Prefecture& p : prefectures_) {
    if (p.folded.size() > pos && StartsWith(folded, p.folded)) {
      pos = p.folded.size();
      prefecture = p.number;
      out.todoufuken = p.name;
    }
  }

  bool wardCity = false;  // the key found names a designated city without its ward
  auto municipality = [&] {
    // The character boundaries after `pos` that a key can reach, tried from the farthest.
    std::vector<std::size_t> ends;
    for (std::size_t i = pos; i < folded.size() && i - pos < longestKey_;) {
      i = NextChar(folded, i);
      ends.push_back(i);
    }
    for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
      const std::vector<const Key*> keys = KeysFor(folded.substr(pos, *end - pos), prefecture);
      if (keys.empty()) continue;
      const bool onePart = std::all_of(keys.begin(), keys.end(),
                                       [&](const Key* k) { return Part(*k) == Part(*keys[0]); });
      // A short form shared by several municipalities stays short, so that it names them all.
      out.sichoson = onePart ? Part(*keys[0]) : Spelled(*keys[0]);
      wardCity = keys[0]->partSize < municipalities_[keys[0]->municipality].name.size();
      pos = *end;
      return true;
    }
    return false;
  };
  const std::size_t keyAt = pos;
  // Names the text does not write as the data does are read only when asked, once the text as
  // written found nothing: a name of the set as typed always wins, and costs nothing more.
  if (municipality()) {
    // A designated city as the data writes it, its ward with another form of a character
    // (名古屋市港區): the ward's key read through the variant, when it reaches farther.
    std::size_t end = pos;
    std::string part = wardCity
                           ? LongestKey(variantKeys_, FoldVariants(folded), keyAt, prefecture, &end)
                           : std::string();
    if (end > pos) {
      out.readAs = std::string(text.substr(keyAt, end - keyAt)) + s.readAs +
                   std::string(std::string_view(part).substr(part.size() - (end - keyAt))) +
                   s.searched;
      out.sichoson = std::move(part);
      out.byVariant = true;
      pos = end;
    }
  } else if (otherwise) {
    const std::string variant = FoldVariants(folded);
    std::string readAs;
    auto note = [&](std::string_view typed, std::string_view read) {
      if (!readAs.empty()) readAs += s.also;
      readAs += std::string(typed) + s.readAs + std::string(read) + s.searched;
    };
    // The text may write the form the data's name folds to: both sides are folded, always.
    if (prefecture == 0) {
      for (std::size_t k = 0; k < prefectures_.size(); ++k) {
        const std::string& form = variantPrefectures_[k];
        if (form.size() > pos && StartsWith(variant, form)) {
          pos = form.size();
          prefecture = prefectures_[k].number;
          out.todoufuken = prefectures_[k].name;
        }
      }
      if (prefecture != 0) {
        note(text.substr(0, pos), out.todoufuken);
        out.byVariant = true;
      }
    }
    // A prefecture read through a variant, then its municipality as written.
    const bool found = out.byVariant && municipality();
    std::size_t end = pos;
    std::string part;
    if (!found) part = LongestKey(variantKeys_, variant, pos, prefecture, &end);
    if (!part.empty()) {
      note(text.substr(pos, end - pos), std::string_view(part).substr(part.size() - (end - pos)));
      out.sichoson = std::move(part);
      out.byVariant = true;
      pos = end;
    } else if (!found && ReadFormer(text, folded, pos, prefecture, out)) {
      if (!readAs.empty()) out.readAs = readAs + s.also + out.readAs;
      readAs.clear();
    } else if (!found && prefecture != 0) {
      std::size_t end = pos;
      if (const Key* key = KeyOneEditAway(folded, pos, prefecture, &end)) {
        note(text.substr(pos, end - pos), Spelled(*key));
        out.sichoson = std::string(Part(*key));
        out.corrected = true;
        pos = end;
      }
    }
    if (!readAs.empty()) out.readAs = std::move(readAs);
  }

  std::string_view rest = text.substr(pos);
  if (StartsWith(rest, s.oaza)) {
    rest.remove_prefix(s.oaza.size());
  } else if (StartsWith(rest, s.aza)) {
    rest.remove_prefix(s.aza.size());
  }
  out.placeAt = text.size() - rest.size();
  const std::vector<std::size_t> starts = BlockNumberStarts(rest);
  out.kobetu = std::string(rest.substr(0, starts.front()));
  for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
    if (*it == 0) break;
    if (*it > kLongestPlaceName) continue;
    const std::string place(rest.substr(0, *it));
    if (out.places.empty() || out.places.back() != place) out.places.push_back(place);
  }
  return out;
}

}  // namespace pomaret
