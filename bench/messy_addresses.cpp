// Whole addresses written the ways customers write them, made from the published data itself with
// the code each must find, one family a table: the share whose first row has the right code, and
// the share whose first row is wrong and looks sure (an exact match kind, good_rows 1, no
// message). The families:
//   gone municipalities (data/municipal-changes, the chain followed): the town as it was
//   written before the change (国分市中央) and as the data writes it now (国分市国分中央), and the
//   towns of the ward named after the gone city (浦和市高砂);
//   every variant of a character of a prefecture, a municipality or a town name (the resolver's
//   variant table, by where the pair came from), where the variant spelling is no name the
//   data holds;
//   a municipality ending in ヶ or ケ typed with the other, alone or before a lot number: the
//   code the name as the data writes it finds first;
//   one character of a town name replaced, dropped, doubled or added, where the edited form is no
//   name of the municipality and one town name only is that near; the same of a municipality
//   name (no designated city's ward), and one without its 市, 町 or 村, where no other
//   municipality of the prefecture is that near;
//   a ward written without its city (中区丸の内), where no other city's ward of that name holds the
//   town; and where another does (中央区日本橋), every one of them among the good rows;
//   offices of JIGYOSYO.CSV named before their address, after its block numbers, without their
//   company form or with its short form, after a building with a department after them, and by
//   a part of their name that no other office of the municipality holds.
// Usage: pomaret-messy-addresses DIR, where DIR holds KEN_ALL.CSV, JIGYOSYO.CSV and their built
// index set.
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "index/office_keys.h"
#include "ken_all_csv.h"
#include "lookup/address_resolver.h"
#include "lookup/former_names.h"
#include "lookup/lookup_query.h"
#include "lookup/lookup_session.h"
#include "lookup/name_variants.h"
#include "lookup/note_conditions.h"
#include "platform/codepage.h"
#include "platform/message_sink.h"

using namespace pomaret;

namespace {

class QuietSink final : public MessageSink {
 public:
  void ShowMessage(const std::string&) override {}
};

struct Family {
  explicit Family(std::string w) : what(std::move(w)) {}
  std::string what;
  long total = 0, right = 0, wrongSure = 0;
  std::vector<std::string> missed;
};

class Asker {
 public:
  explicit Asker(LookupSession& session) : session_(session) {}
  void Try(Family& f, const std::string& text, const std::string& code) {
    const Answer a = session_.Ask(LookupQuery::DroppedText(text), text, AnswerRows::Cells);
    const std::string shown = code.substr(0, 3) + "-" + code.substr(3);
    ++f.total;
    const std::string first = a.rows.empty() ? std::string() : a.rows.front().code;
    if (first == shown) {
      ++f.right;
      return;
    }
    const MatchKind k = a.resolution.kind;
    const bool sure =
        (k == MatchKind::ExactTown || k == MatchKind::TownByNote || k == MatchKind::Office) &&
        a.resolution.goodRows == 1 && a.message.empty();
    if (sure) ++f.wrongSure;
    if (f.missed.size() < 10) {
      f.missed.push_back(Cp932ToUtf8(text) + " (" + shown + ", first " +
                         (first.empty() ? "none" : first) + ", " + std::string(MatchKindName(k)) +
                         (sure ? ", sure" : "") + ")");
    }
  }

 private:
  LookupSession& session_;
};

// The characters of a code-page-932 text.
std::vector<std::string> Chars(const std::string& s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size(); i += CharLengthAt(s, i)) {
    out.push_back(s.substr(i, CharLengthAt(s, i)));
  }
  return out;
}

bool StartsWith(const std::string& s, const std::string& head) {
  return s.size() >= head.size() && s.compare(0, head.size(), head) == 0;
}

struct City {
  std::string pref, name, notListed;
  std::map<std::string, int> bases;          // how many rows bear each name
  std::vector<const bench::TownRow*> towns;  // rows of one name and no building or floor
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: pomaret-messy-addresses DIR\n";
    return 2;
  }
  const std::string dir = argv[1];
  const std::vector<bench::TownRow> rows = bench::ReadTownRows(dir + "/KEN_ALL.CSV");
  QuietSink sink;
  LookupSession session(dir, sink);
  if (rows.empty() || !session.Open()) {
    std::cerr << "no index set or no town areas in " << dir << "\n";
    return 1;
  }
  Asker ask(session);

  std::map<std::string, City> cities;  // by prefecture \t name
  std::map<std::string, std::vector<std::string>> citiesOf;
  for (const bench::TownRow& r : rows) {
    City& c = cities[r.pref + '\t' + r.city];
    if (c.name.empty()) {
      c.pref = r.pref;
      c.name = r.city;
      citiesOf[r.pref].push_back(r.city);
    }
    ++c.bases[bench::WithoutNote(r.name)];
  }
  for (const bench::TownRow& r : rows) {
    City& c = cities[r.pref + '\t' + r.city];
    const std::string base = bench::WithoutNote(r.name);
    const TownNote t = ReadTownNote(r.name, base);
    if (t.form == NoteForm::NotListed) {
      c.notListed = r.code;
      continue;
    }
    if (c.bases[base] == 1 && t.form != NoteForm::Floor && t.form != NoteForm::FloorUnknown) {
      c.towns.push_back(&r);
    }
  }
  const std::string gun = Utf8ToCp932("郡"), ku = Utf8ToCp932("区"), block = "1-2";
  auto countyLess = [&](const std::string& name) {
    const std::size_t at = FindFirstOccurrence(name, gun);
    return at == std::string::npos ? name : name.substr(at + gun.size());
  };
  // The municipalities of this set a name stands for: itself, a town without its county, a
  // designated city for its wards.
  auto current = [&](const std::string& pref, const std::string& name) {
    std::vector<const City*> out;
    for (const std::string& city : citiesOf[pref]) {
      if (city == name || countyLess(city) == name ||
          (StartsWith(city, name) && city.size() > name.size() &&
           city.compare(city.size() - ku.size(), ku.size(), ku) == 0 &&
           name.compare(name.size() - 2, 2, Utf8ToCp932("市")) == 0)) {
        out.push_back(&cities[pref + '\t' + city]);
      }
    }
    return out;
  };

  // Gone municipalities.
  Family wasWritten("gone municipality, the town as written before (国分市中央)");
  Family nowWritten("gone municipality, the town as the data writes it (国分市国分中央)");
  Family inWard("gone city, a town of the ward named after it (浦和市高砂)");
  std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> became;
  for (const FormerMunicipality& f : FormerMunicipalities()) {
    became.emplace(std::pair(Utf8ToCp932(f.prefecture), Utf8ToCp932(f.before)),
                   std::pair(Utf8ToCp932(f.afterPrefecture), Utf8ToCp932(f.after)));
  }
  for (const auto& [from, to] : became) {
    const auto& [pref, before] = from;
    const std::string old = countyLess(before);
    if (!current(pref, before).empty() || !current(pref, old).empty()) continue;
    std::pair<std::string, std::string> now = to;
    for (int step = 0; step < 8 && current(now.first, now.second).empty(); ++step) {
      auto next = became.find(now);
      if (next == became.end()) break;
      now = next->second;
    }
    const std::vector<const City*> into = current(now.first, now.second);
    if (into.empty()) continue;
    std::string stem = old;
    for (const char* sign : {"市", "町", "村"}) {
      const std::string s = Utf8ToCp932(sign);
      if (old.size() > s.size() && old.compare(old.size() - s.size(), s.size(), s) == 0) {
        stem = old.substr(0, old.size() - s.size());
      }
    }
    auto heldAnywhere = [&](const std::string& town) {
      for (const City* c : into) {
        if (c->bases.count(town)) return true;
      }
      return false;
    };
    for (const City* c : into) {
      const bool ward = c->name == now.second + stem + ku;
      for (const bench::TownRow* r : c->towns) {
        const std::string t = bench::WithoutNote(r->name);
        if (ward) {
          ask.Try(inWard, pref + old + t + block, r->code);
          continue;
        }
        for (const std::string& prefix : {stem + ku, old, stem}) {
          if (!StartsWith(t, prefix) || t.size() == prefix.size()) continue;
          const std::string was = t.substr(prefix.size());
          if (!heldAnywhere(was)) ask.Try(wasWritten, pref + old + was + block, r->code);
          ask.Try(nowWritten, pref + old + t + block, r->code);
          break;
        }
      }
    }
  }

  // Variant characters, by part and by where the pair came from.
  std::map<std::string, std::vector<std::pair<std::string, VariantSource>>> partners;
  for (const VariantPairCp932& p : VariantPairs()) {
    partners[p.a].emplace_back(p.b, p.source);
    partners[p.b].emplace_back(p.a, p.source);
  }
  auto sourceIndex = [](VariantSource s) {
    return s == VariantSource::Kana ? 1 : s == VariantSource::Confused ? 2 : 0;
  };
  const char* sourceNames[] = {"dictionary variant", "kana form", "confused character"};
  const char* partNames[] = {"prefecture", "municipality", "town"};
  std::vector<Family> variants;
  for (const char* part : partNames) {
    for (const char* source : sourceNames)
      variants.emplace_back(std::string(source) + " in the " + part);
  }
  // Each spelling of `name` with one character written as one of its partners.
  auto eachVariant = [&](const std::string& name, auto&& use) {
    const std::vector<std::string> chars = Chars(name);
    for (std::size_t i = 0; i < chars.size(); ++i) {
      auto it = partners.find(chars[i]);
      if (it == partners.end()) continue;
      for (const auto& [other, source] : it->second) {
        std::string spelled;
        for (std::size_t k = 0; k < chars.size(); ++k) spelled += k == i ? other : chars[k];
        use(spelled, sourceIndex(source));
      }
    }
  };
  std::set<std::string> prefectures;
  for (const auto& [key, c] : cities) prefectures.insert(c.pref);
  for (const std::string& pref : prefectures) {
    eachVariant(pref, [&](const std::string& spelled, int source) {
      if (prefectures.count(spelled)) return;
      int n = 0;
      for (const std::string& city : citiesOf[pref]) {
        const City& c = cities[pref + '\t' + city];
        if (c.towns.empty() || ++n > 20) continue;
        ask.Try(variants[source],
                spelled + city + bench::WithoutNote(c.towns.front()->name) + block,
                c.towns.front()->code);
      }
    });
  }
  for (const auto& [key, c] : cities) {
    if (c.towns.empty()) continue;
    const bench::TownRow* town = c.towns.front();
    eachVariant(c.name, [&](const std::string& spelled, int source) {
      for (const std::string& other : citiesOf[c.pref]) {
        if (other.find(spelled) != std::string::npos || spelled.find(other) == 0) return;
      }
      ask.Try(variants[3 + source], c.pref + spelled + bench::WithoutNote(town->name) + block,
              town->code);
    });
    for (const bench::TownRow* r : c.towns) {
      const std::string t = bench::WithoutNote(r->name);
      eachVariant(t, [&](const std::string& spelled, int source) {
        for (const auto& [base, n] : c.bases) {
          if (base.find(spelled) != std::string::npos) return;
        }
        ask.Try(variants[6 + source], c.pref + c.name + spelled + block, r->code);
      });
    }
  }

  // ヶ and ケ where a municipality's name ends.
  Family letterAtEnd("ヶ/ケ typed the other way in a municipality, alone or before a lot number");
  const std::string ke = Utf8ToCp932("ケ"), smallKe = Utf8ToCp932("ヶ");
  for (const auto& [key, c] : cities) {
    if (c.notListed.empty()) continue;
    std::string swapped;
    for (const std::string& ch : Chars(c.name))
      swapped += ch == ke ? smallKe : ch == smallKe ? ke : ch;
    if (swapped == c.name) continue;
    for (const std::string lot : {"", "3710"}) {
      // The code the name as the data writes it finds first.
      const std::string spelled = c.pref + c.name + lot;
      const Answer a = session.Ask(LookupQuery::DroppedText(spelled), spelled, AnswerRows::Cells);
      if (a.rows.empty() || a.rows.front().code.size() != 8) continue;
      const std::string& code = a.rows.front().code;
      ask.Try(letterAtEnd, c.pref + swapped + lot, code.substr(0, 3) + code.substr(4));
    }
  }

  // One character of a town name edited.
  const char* editNames[] = {"replaced", "dropped", "doubled", "added"};
  std::vector<Family> edits;
  for (const char* e : editNames) edits.emplace_back(std::string("a town with a character ") + e);
  const std::vector<std::string> strangers = Chars(Utf8ToCp932("田川山本野"));
  for (const auto& [key, c] : cities) {
    int asked = 0;
    for (const bench::TownRow* r : c.towns) {
      if (asked >= 6) break;
      const std::string t = bench::WithoutNote(r->name);
      const std::vector<std::string> chars = Chars(t);
      if (chars.size() < 3) continue;
      ++asked;
      const std::size_t at = static_cast<std::size_t>(asked) % chars.size();
      for (int kind = 0; kind < 4; ++kind) {
        std::string edited;
        for (std::size_t k = 0; k < chars.size(); ++k) {
          const std::string stranger = strangers[(k + kind) % strangers.size()] == chars[k]
                                           ? strangers[(k + kind + 1) % strangers.size()]
                                           : strangers[(k + kind) % strangers.size()];
          if (k != at) {
            edited += chars[k];
          } else if (kind == 0) {
            edited += stranger;
          } else if (kind == 2) {
            edited += chars[k] + chars[k];
          } else if (kind == 3) {
            edited += stranger + chars[k];
          }
        }
        bool held = false;
        int near = 0;
        for (const auto& [base, n] : c.bases) {
          if (base.find(edited) != std::string::npos) held = true;
          if (!BeginningOneEditAway(base, edited).empty() && base.compare(0, t.size(), t) != 0) {
            ++near;
          }
        }
        if (held || near > 0) continue;
        ask.Try(edits[static_cast<std::size_t>(kind)], c.pref + c.name + edited + block, r->code);
      }
    }
  }

  // One character of a municipality name edited (a county's town typed without its county, a
  // designated city's wards left out), before its first town.
  std::vector<Family> cityEdits;
  for (const char* e : editNames) {
    cityEdits.emplace_back(std::string("a municipality with a character ") + e);
  }
  Family cityWithoutSign("a municipality without its 市, 町 or 村 (つくば竹園)");
  for (const auto& [key, c] : cities) {
    const std::string name = countyLess(c.name);
    const std::vector<std::string> chars = Chars(name);
    if (chars.size() < 3 || c.towns.empty() || FindFirstOccurrence(name, ku) != std::string::npos)
      continue;
    const bench::TownRow* town = c.towns.front();
    const std::string t = bench::WithoutNote(town->name);
    const std::size_t at = name.size() % (chars.size() - 1);
    for (int kind = 0; kind < 5; ++kind) {
      std::string edited;
      for (std::size_t k = 0; k < chars.size(); ++k) {
        const std::string& stranger = strangers[k % strangers.size()] == chars[k]
                                          ? strangers[(k + 1) % strangers.size()]
                                          : strangers[k % strangers.size()];
        if (kind == 4) {
          if (k + 1 < chars.size()) edited += chars[k];
        } else if (k != at) {
          edited += chars[k];
        } else if (kind == 0) {
          edited += stranger;
        } else if (kind == 2) {
          edited += chars[k] + chars[k];
        } else if (kind == 3) {
          edited += stranger + chars[k];
        }
      }
      bool clear = true;
      for (const std::string& other : citiesOf[c.pref]) {
        const std::string o = countyLess(other);
        if (o == name) continue;
        if (StartsWith(edited + t, o) || OneEditApart(o, edited) ||
            o.find(edited) != std::string::npos) {
          clear = false;
        }
      }
      if (!clear) continue;
      ask.Try(kind == 4 ? cityWithoutSign : cityEdits[static_cast<std::size_t>(kind)],
              c.pref + edited + t + block, town->code);
    }
  }

  // Wards written without their city, and the towns of a ward name several cities hold.
  Family wardAlone("a ward without its city (中区丸の内)");
  Family twoPlaces("a ward and town several cities hold (中央区日本橋): all good rows");
  const std::string shi = Utf8ToCp932("市");
  std::map<std::string, std::vector<const City*>> wards;
  for (const auto& [key, c] : cities) {
    if (c.name.size() < ku.size() || c.name.compare(c.name.size() - ku.size(), ku.size(), ku))
      continue;
    const std::size_t cityEnd = c.name.rfind(shi);
    if (cityEnd != std::string::npos) {
      wards[c.name.substr(cityEnd + shi.size())].push_back(&c);
    } else if (c.pref == Utf8ToCp932("東京都")) {
      wards[c.name].push_back(&c);
    }
  }
  for (const auto& [ward, holders] : wards) {
    for (const City* c : holders) {
      // A Tokyo ward's own towns are the split's as typed.
      if (c->name == ward) continue;
      int asked = 0;
      for (const bench::TownRow* r : c->towns) {
        if (++asked > 10) break;
        const std::string t = bench::WithoutNote(r->name);
        std::vector<std::string> codes{r->code};
        bool nearer = false;  // another ward holds a longer name beginning with it
        for (const City* o : holders) {
          if (o == c) continue;
          for (const auto& [base, n] : o->bases) {
            if (base == t) {
              for (const bench::TownRow* ot : o->towns) {
                if (bench::WithoutNote(ot->name) == t) codes.push_back(ot->code);
              }
            } else if (base.find(t) != std::string::npos) {
              nearer = true;
            }
          }
        }
        const std::string text = ward + t + block;
        if (codes.size() == 1) {
          if (!nearer) ask.Try(wardAlone, text, r->code);
          continue;
        }
        const Answer a = session.Ask(LookupQuery::DroppedText(text), text, AnswerRows::Cells);
        ++twoPlaces.total;
        const std::size_t good =
            std::min(a.rows.size(), static_cast<std::size_t>(std::max(1, a.resolution.goodRows)));
        std::size_t found = 0;
        for (const std::string& code : codes) {
          const std::string shown = code.substr(0, 3) + "-" + code.substr(3);
          for (std::size_t k = 0; k < good; ++k) {
            if (a.rows[k].code == shown) {
              ++found;
              break;
            }
          }
        }
        if (found == codes.size()) {
          ++twoPlaces.right;
        } else {
          if (a.resolution.goodRows <= 1 && a.message.empty()) ++twoPlaces.wrongSure;
          if (twoPlaces.missed.size() < 10) {
            twoPlaces.missed.push_back(Cp932ToUtf8(text) + " (" + std::to_string(found) + " of " +
                                       std::to_string(codes.size()) + " among the good rows)");
          }
        }
      }
    }
  }

  // Offices named beside their addresses, every seventh office of JIGYOSYO.CSV whose name no
  // other office of its municipality bears.
  Family officeBefore("office named before its address (群馬県庁 群馬県前橋市…)");
  Family officeAfter("office named after its block numbers (…手形学園町1-1 秋田大学)");
  Family officeForm("office after its address, company form dropped or as (株), ㈱");
  Family officeDepartment(
      "office after a building, with a department after it (…ビル5F 秋田大学 総務課)");
  Family officeShort("office by a part of its name only it holds in its municipality");
  {
    const std::vector<std::vector<std::string>> offices = bench::ReadCsv(dir + "/JIGYOSYO.CSV");
    std::map<std::string, std::vector<const std::vector<std::string>*>> ofCity;
    for (const auto& o : offices) {
      if (o.size() >= 8 && !o[5].empty()) ofCity[o[3] + '\t' + o[4]].push_back(&o);
    }
    const std::string space = Utf8ToCp932("　"), corp = Utf8ToCp932("株式会社");
    const std::vector<std::string> corpForms = {"", Utf8ToCp932("(株)"), Utf8ToCp932("㈱")};
    const std::string building = Utf8ToCp932("第一ビル5F"), department = Utf8ToCp932("総務課");
    long n = 0;
    for (const auto& [key, list] : ofCity) {
      std::map<std::string, int> named;
      for (const auto* o : list) ++named[(*o)[2]];
      for (const auto* o : list) {
        const std::vector<std::string>& f = *o;
        const std::string& name = f[2];
        if (named[name] != 1 || n++ % 7 != 0) continue;
        const std::string address = f[3] + f[4] + f[5] + f[6];
        ask.Try(officeBefore, name + " " + address, f[7]);
        ask.Try(officeAfter, address + " " + name, f[7]);
        const std::size_t at = FindFirstOccurrence(name, corp);
        if (at != std::string::npos) {
          for (const std::string& form : corpForms) {
            std::string typed = name;
            typed.replace(at, corp.size(), form);
            ask.Try(officeForm, address + " " + typed, f[7]);
          }
        }
        ask.Try(officeDepartment, address + " " + building + " " + name + " " + department, f[7]);
        // Each part of the name between its spaces, of two characters or more, that only this
        // office's name holds in its municipality.
        std::size_t from = 0;
        while (from < name.size()) {
          std::size_t end = FindFirstOccurrence(name.substr(from), space);
          end = end == std::string::npos ? name.size() : from + end;
          const std::string part = name.substr(from, end - from);
          from = end + space.size();
          // A company form alone names no office.
          if (part.size() < 4 || part == name || OfficeNameKey(part) != part) continue;
          int holders = 0;
          for (const auto* other : list) holders += (*other)[2].find(part) != std::string::npos;
          if (holders == 1) ask.Try(officeShort, address + " " + part, f[7]);
        }
      }
    }
  }

  std::vector<const Family*> all = {&wasWritten, &nowWritten, &inWard};
  for (const Family& f : variants) all.push_back(&f);
  all.push_back(&letterAtEnd);
  for (const Family& f : edits) all.push_back(&f);
  for (const Family& f : cityEdits) all.push_back(&f);
  all.push_back(&cityWithoutSign);
  all.push_back(&wardAlone);
  all.push_back(&twoPlaces);
  for (const Family* f :
       {&officeBefore, &officeAfter, &officeForm, &officeDepartment, &officeShort})
    all.push_back(f);
  std::printf("%-74s %17s %9s %s\n", "", "first row right", "", "wrong and sure");
  long total = 0, sure = 0;
  for (const Family* f : all) {
    const double n = f->total ? static_cast<double>(f->total) : 1.0;
    std::printf("%-74s %7ld / %7ld  %6.2f %%  %6.2f %%\n", f->what.c_str(), f->right, f->total,
                100.0 * f->right / n, 100.0 * f->wrongSure / n);
    total += f->total;
    sure += f->wrongSure;
  }
  std::printf("%-74s %17ld %9s  %6.2f %%\n", "all families", total, "",
              100.0 * sure / (total ? static_cast<double>(total) : 1.0));
  std::printf(
      "\nvariant table: %zu pairs from KANJIDIC2 alone, %zu from Unihan alone, %zu from both, "
      "%zu kana forms, %zu confused characters\n",
      VariantPairCount(VariantSource::Kanjidic2), VariantPairCount(VariantSource::Unihan),
      VariantPairCount(VariantSource::Both), VariantPairCount(VariantSource::Kana),
      VariantPairCount(VariantSource::Confused));
  for (const Family* f : all) {
    if (f->missed.empty()) continue;
    std::printf("\n%s, first misses:\n", f->what.c_str());
    for (const std::string& s : f->missed) std::printf("  %s\n", s.c_str());
  }
  return 0;
}
