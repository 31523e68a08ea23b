#include "lookup/office_names.h"

#include <algorithm>
#include <array>
#include <utility>

#include "index/office_keys.h"
#include "lookup/address_split.h"
#include "lookup/rest_text.h"
#include "platform/codepage.h"
#include "platform/cp932_encode.h"

namespace pomaret {

namespace {

// Company forms typed in forms the data never writes, as the office keys know them.
const std::array<std::pair<std::string, std::string>, 6> kTypedForms = {{
    {Cp932Literal("㈱"), Cp932Literal("（株）")},
    {Cp932Literal("㈲"), Cp932Literal("（有）")},
    {Cp932Literal("(株)"), Cp932Literal("（株）")},
    {Cp932Literal("(有)"), Cp932Literal("（有）")},
    {Cp932Literal("(財)"), Cp932Literal("（財）")},
    {Cp932Literal("(社)"), Cp932Literal("（社）")},
}};

// Where a department begins after the office's own name: what a letter adds to it (本社,
// 総務局, 仙台支店, 営業部, 経理課).
const std::array<std::string, 18> kDepartmentWords = {
    Cp932Literal("本社"), Cp932Literal("本店"),   Cp932Literal("本部"),   Cp932Literal("支店"),
    Cp932Literal("支社"), Cp932Literal("営業所"), Cp932Literal("事業所"), Cp932Literal("工場"),
    Cp932Literal("総務"), Cp932Literal("人事"),   Cp932Literal("経理"),   Cp932Literal("事務局"),
    Cp932Literal("局"),   Cp932Literal("部"),     Cp932Literal("課"),     Cp932Literal("係"),
    Cp932Literal("室"),   Cp932Literal("御中"),
};

// Where a building, a floor or a note in brackets ends before an office's name written after it
// (…オフィスコート4F（株）エプコ内 パナホーム).
const std::array<std::string, 9> kBuildingEnds = {Cp932Literal("）"),
                                                  ")",
                                                  Cp932Literal("内"),
                                                  Cp932Literal("ビルディング"),
                                                  Cp932Literal("ビル"),
                                                  Cp932Literal("タワー"),
                                                  Cp932Literal("会館"),
                                                  Cp932Literal("階"),
                                                  "F"};

const std::string& Space() {
  static const std::string space = Cp932Literal("　");
  return space;
}
const std::string& Bracket() {
  static const std::string bracket = Cp932Literal("（");
  return bracket;
}

std::string WithTypedForms(std::string_view name) {
  std::string out(name);
  for (const auto& [typed, data] : kTypedForms) {
    for (std::size_t at = FindFirstOccurrence(out, typed); at != std::string::npos;
         at = FindFirstOccurrence(out, typed)) {
      out.replace(at, typed.size(), data);
    }
  }
  return out;
}

// Both sides compared alike: the company forms taken out by the office keys' own routine, then
// folded as a rest of an address is.
bool HoldsDigit(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) {
    const auto b = static_cast<unsigned char>(text[i]);
    const bool wide = b == 0x82 && i + 1 < text.size() &&
                      static_cast<unsigned char>(text[i + 1]) >= 0x4F &&
                      static_cast<unsigned char>(text[i + 1]) <= 0x58;
    if ((b >= '0' && b <= '9') || wide) return true;
  }
  return false;
}

bool OnlyCode(std::string_view text) {
  static const std::string marks = Cp932Literal("〒－‐ー");
  for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) {
    const std::string_view c = text.substr(i, CharLengthAt(text, i));
    if (!HoldsDigit(c) && c != "-" && (c.size() != 2 || marks.find(c) == std::string::npos)) {
      return false;
    }
  }
  return true;
}

// Two characters at least say which office is meant (ＪＡ, ＮＴＴ, 東レ).
bool LongEnough(std::string_view key) { return !key.empty() && CharLengthAt(key, 0) < key.size(); }

std::string KeyOf(std::string_view name) {
  return rest_text::Fold(OfficeNameKey(WithTypedForms(name)));
}

bool Contains(std::string_view text, std::string_view part) {
  return !part.empty() && rest_text::Find(text, part) < text.size();
}

bool EndsWith(std::string_view text, std::string_view part) {
  return !part.empty() && rest_text::EndsWith(text, part);
}

// The typed name as it may stand for an office: whole, after a building or floor before it, and
// each of those before a department word (the office's name at least two characters).
std::vector<std::string> TypedForms(const std::string& key) {
  std::vector<std::string> whole{key};
  for (const std::string& end : kBuildingEnds) {
    for (std::size_t at = rest_text::Find(key, end); at < key.size();
         at = rest_text::Find(key, end, at + end.size())) {
      if (LongEnough(key.substr(at + end.size()))) whole.push_back(key.substr(at + end.size()));
    }
  }
  std::vector<std::string> out = whole;
  for (const std::string& form : whole) {
    for (const std::string& word : kDepartmentWords) {
      for (std::size_t at = rest_text::Find(form, word); at < form.size();
           at = rest_text::Find(form, word, at + word.size())) {
        if (LongEnough(form.substr(0, at))) out.push_back(form.substr(0, at));
      }
    }
  }
  return out;
}

// How well an office's key fits the typed forms: the kind of fit (0 for none; larger is better),
// then how much of the text it took.
std::pair<int, std::size_t> Fit(const std::string& office, const std::vector<std::string>& forms) {
  std::pair<int, std::size_t> best{0, 0};
  if (!LongEnough(office)) return best;
  for (std::size_t k = 0; k < forms.size(); ++k) {
    const std::string& form = forms[k];
    if (!LongEnough(form)) continue;
    // The whole name, as typed; then with a building before it or a department after it; then
    // with more around it (the longest name the text holds says most); then the office's name
    // ending (after a form the keys do not know) or holding the typed one.
    std::pair<int, std::size_t> fit{0, form.size()};
    if (office == form) {
      fit.first = k == 0 ? 6 : 5;
    } else if (Contains(form, office)) {
      fit = {4, office.size()};
    } else if (EndsWith(office, form)) {
      fit.first = 3;
    } else if (Contains(office, form)) {
      fit.first = 2;
    }
    if (fit.first > 0) best = std::max(best, fit);
  }
  return best;
}

}  // namespace

bool WritesCompanyForm(std::string_view name) {
  auto plain = [](std::string text) {
    for (const std::string* sign : {&Space(), &Bracket()}) {
      for (std::size_t at = FindFirstOccurrence(text, *sign); at != std::string::npos;
           at = FindFirstOccurrence(text, *sign)) {
        text.erase(at, sign->size());
      }
    }
    return text;
  };
  const std::string typed = WithTypedForms(name);
  return plain(OfficeNameKey(typed)) != plain(typed);
}

OfficeChoice ChooseOffice(std::string_view name, const std::vector<OfficeOfMunicipality>& offices,
                          std::string_view town) {
  OfficeChoice out;
  const std::string key = KeyOf(name);
  if (!LongEnough(key)) return out;
  const std::vector<std::string> forms = TypedForms(key);
  std::pair<int, std::size_t> best{0, 0};
  for (std::size_t i = 0; i < offices.size(); ++i) {
    const std::pair<int, std::size_t> fit = Fit(KeyOf(offices[i].name), forms);
    if (fit.first == 0 || fit < best) continue;
    if (best < fit) {
      best = fit;
      out.best.clear();
    }
    out.best.push_back(i);
  }
  out.whole = best.first >= 4;
  if (out.best.size() > 1 && !town.empty()) {
    std::vector<std::size_t> inTown;
    for (const std::size_t i : out.best) {
      if (offices[i].address.compare(0, town.size(), town) == 0) inTown.push_back(i);
    }
    if (!inTown.empty()) out.best = std::move(inTown);
  }
  return out;
}

std::optional<std::size_t> AddressAfterName(std::string_view text, const AddressNames& names,
                                            bool prefectureOnly) {
  // A name before a prefecture is surer than one before a municipality alone.
  for (const bool prefecture : {true, false}) {
    if (!prefecture && prefectureOnly) break;
    for (std::size_t i = CharLengthAt(text, 0); i < text.size() && i < 96;
         i += CharLengthAt(text, i)) {
      if (i < 4) continue;
      const KnownAddress split = names.Split(text.substr(i));
      if (split.sichoson.empty() || split.places.empty()) continue;
      if (prefecture != !split.todoufuken.empty()) continue;
      // A letterhead's postal code before the address names no office, nor does the
      // prefecture of the address itself.
      if (OnlyCode(text.substr(0, i)) || names.KnowsPrefecture(text.substr(0, i))) {
        return std::nullopt;
      }
      // An address with its block numbers before another prefecture is the address, and what
      // follows it the office's name (鉾田市鉾田1444-1 茨城県 鉾田市役所).
      if (HoldsDigit(text.substr(0, i)) && !names.Split(text.substr(0, i)).sichoson.empty()) {
        return std::nullopt;
      }
      return i;
    }
  }
  return std::nullopt;
}

bool NamesPrefecture(std::string_view text, const AddressNames& names) {
  // Prefectures are numbered by the first two digits of their codes.
  for (std::uint32_t number = 1; number <= 47; ++number) {
    const std::string_view name = names.PrefectureName(number);
    if (!name.empty() && FindFirstOccurrence(text, name) != std::string::npos) return true;
  }
  return false;
}

}  // namespace pomaret
