// The share of addresses whose FIRST row has the right postal code, the cases generated from the
// published town areas themselves and searched as whole addresses exactly as `find --data` does:
//   (a) each town area unique in its municipality, written with block numbers;
//   (b) each row with a 丁目 note, a 丁目 inside it written in ASCII, full-width and kanji digits;
//   (c) each row with a 番地 note, a 番地 inside it;
//   (d) each building's floors as people write them (45階, ４５Ｆ) and the building without a
//   floor.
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
  long byNotes = 0;  // the right row first among the municipality's rows of the place, by notes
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
    ++m.total;
    if (grid_.ResultCount() >= 1 && grid_.Cells(0, 1) == shown) {
      ++m.first;
    } else if (m.missed.size() < 12) {
      m.missed.push_back(Cp932ToUtf8(text) + " (" + shown + ", first " +
                         (grid_.ResultCount() >= 1 ? grid_.Cells(0, 1) : "none") + ")");
    }
  }

 private:
  TYubinGrid& grid_;
};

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
      const std::string mark = Utf8ToCp932("丁目");
      for (const std::string& rest :
           {c.area + std::to_string(n) + mark + b + "-3",
            c.area + FullWidth(std::to_string(n)) + mark + FullWidth(b + "-3"),
            c.area + Kanji(n) + mark + b + Utf8ToCp932("番3号")}) {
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
    }
  }
  std::printf("%-58s %17s %9s  %s\n", "", "first row", "", "by the notes alone");
  for (const Measure* m : {&unique, &choume, &banchi, &floors}) {
    const double total = m->total ? static_cast<double>(m->total) : 1.0;
    std::printf("%-58s %7ld / %7ld  %6.2f %%  %6.2f %%\n", m->what, m->first, m->total,
                100.0 * m->first / total, 100.0 * m->byNotes / total);
  }
  for (const Measure* m : {&unique, &choume, &banchi, &floors}) {
    if (m->missed.empty()) continue;
    std::printf("\n%s, first misses:\n", m->what);
    for (const std::string& s : m->missed) std::printf("  %s\n", s.c_str());
    std::printf("by the notes alone:\n");
    for (const std::string& s : m->missedByNotes) std::printf("  %s\n", s.c_str());
  }
  return 0;
}
