// The share of addresses whose FIRST row has the right postal code, the cases generated from the
// published town areas themselves and searched as whole addresses exactly as `find --data` does:
//   (a) each town area unique in its municipality, written with block numbers;
//   (b) each row with a 丁目 note, a 丁目 inside it written in ASCII, full-width and kanji digits;
//   (c) each row with a 番地 note, a 番地 inside it;
//   (d) each building's floors as people write them (45階, ４５Ｆ) and the building without a
//   floor;
//   (e) each town with a （丁目） row beside one other row: a 丁目 for the one, a 番地 for the
//   other; (f) each note with a 番 inside a 丁目, (g) each 丁目-番-号 of a note's number list, both
//   in every written form (2-3-1, 2丁目3番1号, ２丁目３番地１, 二丁目三番一号); (h) each row for a
//   番地 typed right after the municipality (小菅村の次に…番地がくる場合); (i) a 大字 before a town
//   and an inner 字 (…町字○○) the data writes without; (j) a postal code of 3, 5 and 7 digits
//   before an address, with and without 〒, the right code and a wrong one.
// Beside the share right first, the share of cases whose first row is wrong yet looks sure: an
// exact or note-chosen match, one good row, no message.
// Usage: pomaret-first-row DIR, where DIR holds KEN_ALL.CSV and its built index set.
#include <climits>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "bench_grid.h"
#include "ken_all_csv.h"
#include "lookup/lookup_query.h"
#include "lookup/note_conditions.h"
#include "lookup/yubin_grid.h"
#include "platform/codepage.h"

using namespace pomaret;

namespace {

std::string FullWidth(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    if (c >= '0' && c <= '9') {
      out += '\x82';
      out += static_cast<char>(0x4F + (c - '0'));
    } else if (c == '-') {
      out += Utf8ToCp932("－");
    } else {
      out += c;
    }
  }
  return out;
}

std::string Kanji(long n) {
  static const char* digits[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  std::string out;
  if (n >= 100) return std::to_string(n);
  if (n >= 10) out += std::string(n >= 20 ? digits[n / 10] : "") + "十";
  out += digits[n % 10];
  return Utf8ToCp932(out);
}

// A number inside a range: its middle, or its start when it has no end.
long Inside(const NumberRange& r) { return r.to == LONG_MAX ? r.from : (r.from + r.to) / 2; }

// A 番地 that a clause takes: inside its first range, or, for a note that excludes its ranges,
// one just outside them.
long BanchiOf(const NoteClause& c, bool excluding, long* sub) {
  *sub = -1;
  if (c.banchi.empty()) return 2;
  const NumberRange& r = c.banchi.front();
  if (excluding) return r.from > 1 ? r.from - 1 : r.to + 1;
  long b = Inside(r);
  if (b == r.from && r.fromSub >= 0) *sub = r.fromSub;
  for (const NumberRange& x : c.excluded) {
    if (b >= x.from && b <= x.to) b = x.to < r.to ? x.to + 1 : x.from - 1;
  }
  return b;
}

struct Measure {
  explicit Measure(const char* w) : what(w) {}
  const char* what;
  long total = 0, first = 0;
  long wrongSure = 0;  // the first row wrong, the answer exact, one good row, no message
  long byNotes = 0;    // the right row first among the municipality's rows of the place, by notes
  std::vector<std::string> missed;
  std::vector<std::string> missedByNotes;
};

// The rows of one municipality, for ordering by the notes alone.
using Municipality = std::vector<const bench::TownRow*>;

class FirstRow {
 public:
  explicit FirstRow(TYubinGrid& grid) : grid_(grid) {}
  // `head` the prefecture and municipality, `place` the town as the data names it, `rest` the
  // block numbers, building and floor.
  void Try(Measure& m, const Municipality& rows, const std::string& head, const std::string& place,
           const std::string& rest, const std::string& code) {
    // The rows whose name begins with the place, ordered by how their notes fit alone.
    const AddressRest r = ReadAddressRest(rest);
    const bench::TownRow* best = nullptr;
    NoteFit bestFit = NoteFit::Fails;
    for (const bench::TownRow* row : rows) {
      if (row->name.compare(0, place.size(), place) != 0) continue;
      const NoteFit fit = FitNote(ReadTownNote(row->name, place), r);
      if (!best || fit < bestFit) {
        best = row;
        bestFit = fit;
      }
    }
    if (best && best->code == code) {
      ++m.byNotes;
    } else if (m.missedByNotes.size() < 8) {
      m.missedByNotes.push_back(Cp932ToUtf8(place + " / " + rest) + " (" + code + ", first " +
                                (best ? Cp932ToUtf8(best->name) + " " + best->code : "none") + ")");
    }
    const std::string text = head + place + rest;
    LookupQuery::DroppedText(text).ApplyTo(grid_);
    grid_.Sub_SakuinSyori();
    const std::string shown = code.substr(0, 3) + "-" + code.substr(3);
    Count(m, text, shown);
  }

  // A whole text searched as it is, against the code its first row should have.
  void TryText(Measure& m, const std::string& text, const std::string& code) {
    LookupQuery::DroppedText(text).ApplyTo(grid_);
    grid_.Sub_SakuinSyori();
    Count(m, text, code.substr(0, 3) + "-" + code.substr(3));
  }

 private:
  void Count(Measure& m, const std::string& text, const std::string& shown) {
    ++m.total;
    if (grid_.ResultCount() >= 1 && grid_.Cells(0, 1) == shown) {
      ++m.first;
      return;
    }
    const AddressResolution& r = grid_.Resolution();
    const bool exact = r.kind == MatchKind::ExactTown || r.kind == MatchKind::TownByNote ||
                       r.kind == MatchKind::Code || r.kind == MatchKind::Office;
    const bool sure = grid_.ResultCount() >= 1 && exact && r.goodRows == 1 &&
                      grid_.ErrMessege().empty() && !r.codeDisagrees && !r.buildingNotFound;
    if (sure) ++m.wrongSure;
    if (m.missed.size() < 12) {
      m.missed.push_back(Cp932ToUtf8(text) + " (" + shown + ", first " +
                         (grid_.ResultCount() >= 1 ? grid_.Cells(0, 1) : "none") +
                         (sure ? ", sure" : "") + ")");
    }
  }

  TYubinGrid& grid_;
};

// The same address in the ways people write a 丁目, 番 and 号.
std::vector<std::string> WrittenForms(long choume, long ban, long gou) {
  const std::string c = std::to_string(choume), b = std::to_string(ban), g = std::to_string(gou);
  return {c + "-" + b + "-" + g,
          c + Utf8ToCp932("丁目") + b + Utf8ToCp932("番") + g + Utf8ToCp932("号"),
          FullWidth(c) + Utf8ToCp932("丁目") + FullWidth(b) + Utf8ToCp932("番地") + FullWidth(g),
          Kanji(choume) + Utf8ToCp932("丁目") + Kanji(ban) + Utf8ToCp932("番") + Kanji(gou) +
              Utf8ToCp932("号")};
}

// The municipality's name without the county before it (北都留郡小菅村: 小菅村).
std::string WithoutCounty(const std::string& city) {
  const std::string gun = Utf8ToCp932("郡");
  const std::size_t at = city.find(gun);
  return at == std::string::npos ? city : city.substr(at + gun.size());
}

void MoreFamilies(const std::vector<bench::TownRow>& rows, const std::map<std::string, int>& names,
                  FirstRow& first, Measure& pairs, Measure& banLists, Measure& numberLists,
                  Measure& afterPlace, Measure& aza, Measure& codes) {
  std::map<std::string, std::vector<const bench::TownRow*>> byName;
  for (const bench::TownRow& r : rows)
    byName[r.pref + '\t' + r.city + '\t' + bench::WithoutNote(r.name)].push_back(&r);
  for (const auto& [key, group] : byName) {
    if (group.size() != 2) continue;
    const bench::TownRow* choumeRow = nullptr;
    const bench::TownRow* otherRow = nullptr;
    for (const bench::TownRow* r : group) {
      const NoteForm f = ReadTownNote(r->name, bench::WithoutNote(r->name)).form;
      (f == NoteForm::ChoumePart ? choumeRow : otherRow) = r;
    }
    if (!choumeRow || !otherRow) continue;
    const std::string head =
        choumeRow->pref + choumeRow->city + bench::WithoutNote(choumeRow->name);
    first.TryText(pairs, head + Utf8ToCp932("2丁目3-4"), choumeRow->code);
    first.TryText(pairs, head + Utf8ToCp932("２丁目３番４号"), choumeRow->code);
    first.TryText(pairs, head + Utf8ToCp932("1234番地"), otherRow->code);
    first.TryText(pairs, head + Utf8ToCp932("1234"), otherRow->code);
  }
  const std::string oaza = Utf8ToCp932("大字"), azaWord = Utf8ToCp932("字");
  const std::string machi = Utf8ToCp932("町"), mura = Utf8ToCp932("村");
  long nth = 0;
  for (const bench::TownRow& r : rows) {
    const std::string base = bench::WithoutNote(r.name);
    const TownNote t = ReadTownNote(r.name, base);
    const std::string head = r.pref + r.city;
    for (const NoteClause& c : t.clauses) {
      if (t.form == NoteForm::AfterMunicipality || t.excluding || c.choume.size() != 1 ||
          c.banchi.empty() || !c.area.empty()) {
        continue;
      }
      const NumberRange& b = c.banchi.front();
      const bool triple = b.from == b.to && b.fromSub >= 0 && b.fromSub == b.toSub;
      Measure& m = triple ? numberLists : banLists;
      const long ban = triple ? b.from : Inside(b);
      const long gou = triple ? b.fromSub : 1;
      for (const std::string& rest : WrittenForms(Inside(c.choume.front()), ban, gou))
        first.TryText(m, head + base + rest, r.code);
    }
    if (t.form == NoteForm::AfterMunicipality) {
      const std::string comes = Utf8ToCp932("の次に");
      const std::string before = r.name.substr(0, r.name.find(comes));
      const std::string place = before == WithoutCounty(r.city) ? std::string() : before;
      const NumberRange whole{1, LONG_MAX, -1, -1};
      const NumberRange& range =
          t.clauses.front().banchi.empty() ? whole : t.clauses.front().banchi.front();
      const long n = range.to == LONG_MAX ? range.from + 10 : (range.from + range.to) / 2;
      first.TryText(afterPlace, head + place + std::to_string(n) + Utf8ToCp932("番地"), r.code);
      first.TryText(afterPlace, head + place + std::to_string(n), r.code);
    }
    // The rest of the families take towns without a note, one name in their municipality, a
    // share of them to keep the run short.
    if (t.form != NoteForm::None || names.at(r.pref + '\t' + r.city + '\t' + base) != 1 ||
        base.find(azaWord) != std::string::npos || nth++ % 25 != 0) {
      continue;
    }
    first.TryText(aza, head + oaza + base + "12", r.code);
    for (const std::string& word : {machi, mura}) {
      // 平良西里 typed 平良字西里: only where 町 or 村 ends a name the town begins with.
      const std::size_t at = base.find(word);
      if (at == std::string::npos || at == 0 || at + word.size() >= base.size() ||
          CharLengthAt(base, at) != 2) {
        continue;
      }
      first.TryText(
          aza,
          head + base.substr(0, at + word.size()) + azaWord + base.substr(at + word.size()) + "12",
          r.code);
      break;
    }
    // A code before the address: the right one in three lengths, then another town's.
    const std::string address = head + base + "1-2-3";
    const std::string code = r.code;
    first.TryText(codes, Utf8ToCp932("〒") + code.substr(0, 3) + " " + address, code);
    first.TryText(codes, code.substr(0, 3) + "-" + code.substr(3, 2) + " " + address, code);
    first.TryText(codes, code.substr(0, 3) + "-" + code.substr(3) + " " + address, code);
    first.TryText(
        codes, Utf8ToCp932("〒") + code.substr(0, 3) + Utf8ToCp932("－") + code.substr(3) + address,
        code);
    const std::string wrong = code[0] == '9' ? "1000001" : "9071801";
    first.TryText(codes, wrong.substr(0, 3) + "-" + wrong.substr(3) + " " + address, code);
    first.TryText(codes, Utf8ToCp932("〒") + wrong.substr(0, 3) + " " + address, code);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: pomaret-first-row DIR\n";
    return 2;
  }
  const std::string dir = argv[1];
  const std::vector<bench::TownRow> rows = bench::ReadTownRows(dir + "/KEN_ALL.CSV");
  if (rows.empty()) {
    std::cerr << "no town areas in " << dir << "/KEN_ALL.CSV\n";
    return 1;
  }
  bench::BenchGrid opened(dir);
  TYubinGrid& grid = opened.grid;
  if (!grid.IndexSetOpen()) return 1;
  FirstRow first(grid);

  // How many rows of each municipality bear each name, and the names of rows other than
  // buildings', among which a building's town is.
  std::map<std::string, int> names;
  std::map<std::string, Municipality> municipalities;
  std::map<std::string, std::vector<std::string>> buildingTowns;
  for (const bench::TownRow& r : rows) {
    const std::string base = bench::WithoutNote(r.name);
    ++names[r.pref + '\t' + r.city + '\t' + base];
    municipalities[r.pref + '\t' + r.city].push_back(&r);
    const NoteForm form = ReadTownNote(r.name, base).form;
    if (form != NoteForm::Floor && form != NoteForm::FloorUnknown)
      buildingTowns[r.pref + '\t' + r.city].push_back(base);
  }

  Measure unique{"(a) unique town area + block numbers"};
  Measure choume{"(b) 丁目 note, a 丁目 inside (ASCII, full-width, kanji)"};
  Measure banchi{"(c) 番地 note, a 番地 inside"};
  Measure floors{"(d) building floors (45階, ４５Ｆ) and no floor"};
  Measure buildings{"(k) building named otherwise (ビルディング, one more word)"};
  for (const bench::TownRow& r : rows) {
    const std::string base = bench::WithoutNote(r.name);
    const std::string head = r.pref + r.city;
    const TownNote t = ReadTownNote(r.name, base);
    if (t.form == NoteForm::NotListed) continue;
    const Municipality& all = municipalities[r.pref + '\t' + r.city];
    if (names[r.pref + '\t' + r.city + '\t' + base] == 1 && t.form != NoteForm::Floor &&
        t.form != NoteForm::FloorUnknown) {
      std::string rest = "1-2-3";
      if (!t.clauses.empty() && !t.clauses.front().choume.empty()) {
        rest = std::to_string(Inside(t.clauses.front().choume.front())) + "-2-3";
      } else if (!t.clauses.empty() && !t.clauses.front().banchi.empty()) {
        long sub = -1;
        rest = std::to_string(BanchiOf(t.clauses.front(), t.excluding, &sub)) + "-3";
      }
      first.Try(unique, all, head, base, rest, r.code);
    }
    if (t.form == NoteForm::Choume) {
      const NoteClause& c = t.clauses.front();
      const long n = Inside(c.choume.front());
      long sub = -1;
      const std::string b = std::to_string(BanchiOf(c, t.excluding, &sub));
      // 1-7-1 in a note names the 号 too.
      const std::string gou = std::to_string(sub >= 0 ? sub : 3);
      const std::string mark = Utf8ToCp932("丁目");
      for (const std::string& rest :
           {c.area + std::to_string(n) + mark + b + "-" + gou,
            c.area + FullWidth(std::to_string(n)) + mark + FullWidth(b + "-" + gou),
            c.area + Kanji(n) + mark + b + Utf8ToCp932("番") + gou + Utf8ToCp932("号")}) {
        first.Try(choume, all, head, base, rest, r.code);
      }
    }
    if (t.form == NoteForm::Banchi) {
      long sub = -1;
      const long b = BanchiOf(t.clauses.front(), t.excluding, &sub);
      const std::string rest = sub >= 0 ? std::to_string(b) + "-" + std::to_string(sub)
                                        : std::to_string(b) + Utf8ToCp932("番地");
      first.Try(banchi, all, head, base, t.clauses.front().area + rest, r.code);
    }
    if (t.form == NoteForm::Floor || t.form == NoteForm::FloorUnknown) {
      std::string town;
      for (const std::string& candidate : buildingTowns[r.pref + '\t' + r.city]) {
        if (base.size() > candidate.size() && base.compare(0, candidate.size(), candidate) == 0 &&
            candidate.size() > town.size()) {
          town = candidate;
        }
      }
      if (town.empty()) continue;
      const std::string building = base.substr(town.size());
      const TownNote b = ReadTownNote(r.name, town);
      if (t.form == NoteForm::FloorUnknown) {
        first.Try(floors, all, head, town, "1-1" + building, r.code);
        continue;
      }
      const std::string f = std::to_string(b.floor);
      first.Try(floors, all, head, town, "1-1" + b.building + f + Utf8ToCp932("階"), r.code);
      first.Try(floors, all, head, town, "1-1" + building + FullWidth(f) + Utf8ToCp932("Ｆ"),
                r.code);
      // The names people give it: ビルディング for ビルヂング, one more word, one fewer.
      const std::string dhi = Utf8ToCp932("ビルヂング");
      if (const std::size_t at = building.find(dhi); at != std::string::npos) {
        std::string variant = building;
        variant.replace(at, dhi.size(), Utf8ToCp932("ビルディング"));
        first.Try(buildings, all, head, town, "1-1" + variant + f + Utf8ToCp932("階"), r.code);
      }
      first.Try(buildings, all, head, town, "1-1" + building + Utf8ToCp932("タワー") + f + "F",
                r.code);
    }
  }
  Measure pairs{"(e) （丁目） beside one other row: 丁目 / 番地"};
  Measure banLists{"(f) 番 inside a 丁目 note, every written form"};
  Measure numberLists{"(g) a note's 丁目-番-号 list, every written form"};
  Measure afterPlace{"(h) 番地 right after the municipality"};
  Measure aza{"(i) 大字 before a town, inner 字"};
  Measure codes{"(j) 3, 5, 7-digit code before the address, right and wrong"};
  MoreFamilies(rows, names, first, pairs, banLists, numberLists, afterPlace, aza, codes);

  const std::vector<const Measure*> measures = {&unique, &choume,   &banchi,      &floors,
                                                &pairs,  &banLists, &numberLists, &afterPlace,
                                                &aza,    &codes,    &buildings};
  std::printf("%-58s %17s %9s  %-9s %s\n", "", "first row", "", "by notes", "wrong, sure");
  for (const Measure* m : measures) {
    const double total = m->total ? static_cast<double>(m->total) : 1.0;
    std::printf("%-58s %7ld / %7ld  %6.2f %%  %6.2f %%  %6.2f %%\n", m->what, m->first, m->total,
                100.0 * m->first / total, 100.0 * m->byNotes / total, 100.0 * m->wrongSure / total);
  }
  for (const Measure* m : measures) {
    if (m->missed.empty()) continue;
    std::printf("\n%s, first misses:\n", m->what);
    for (const std::string& s : m->missed) std::printf("  %s\n", s.c_str());
    std::printf("by the notes alone:\n");
    for (const std::string& s : m->missedByNotes) std::printf("  %s\n", s.c_str());
  }
  return 0;
}
