// Recall of the address search over the published data: every town area of KEN_ALL.CSV written
// in three ways, every office address of JIGYOSYO.CSV as the office writes it, and every reading
// typed in hiragana and full-width katakana against its half-width form. Usage: pomaret-recall DIR
// [readings], where DIR holds KEN_ALL.CSV, JIGYOSYO.CSV and their built index set; "readings"
// measures the readings only.
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench_grid.h"
#include "ken_all_csv.h"
#include "lookup/kana_reading.h"
#include "lookup/lookup_query.h"
#include "lookup/yubin_grid.h"
#include "platform/codepage.h"

using namespace pomaret;
using bench::ReadCsv;
using bench::WithoutNote;

namespace {

struct Town {
  std::string code, prefKana, cityKana, kana, pref, city, name;
};

std::vector<Town> ReadTowns(const std::string& path) {
  std::vector<Town> towns;
  for (const std::vector<std::string>& f : ReadCsv(path)) {
    if (f.size() >= 9) towns.push_back({f[2], f[3], f[4], f[5], f[6], f[7], f[8]});
  }
  return towns;
}

// The full-width spellings of half-width katakana, found by running the conversion backwards.
class FullWidth {
 public:
  FullWidth() {
    for (unsigned t = 0x40; t <= 0x96; ++t) Learn(katakana_, std::string{'\x83', char(t)});
    for (unsigned t = 0x9F; t <= 0xF1; ++t) Learn(hiragana_, std::string{'\x82', char(t)});
    for (auto* m : {&katakana_, &hiragana_}) (*m)["\xB0"] = "\x81\x5B";
  }
  std::string Katakana(const std::string& half) const { return Convert(katakana_, half); }
  std::string Hiragana(const std::string& half) const { return Convert(hiragana_, half); }

 private:
  static void Learn(std::map<std::string, std::string>& m, const std::string& full) {
    const std::string half = ToHalfWidthKana(full);
    if (half != full) m.emplace(half, full);
  }
  static std::string Convert(const std::map<std::string, std::string>& m, const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
      auto two = m.find(s.substr(i, 2));
      if (i + 1 < s.size() && two != m.end()) {
        out += two->second;
        i += 2;
        continue;
      }
      auto one = m.find(s.substr(i, 1));
      out += one != m.end() ? one->second : s.substr(i, 1);
      ++i;
    }
    return out;
  }
  std::map<std::string, std::string> katakana_, hiragana_;
};

// An office's address as the office writes it: prefecture, municipality, town area and the rest
// (block numbers, a building), the way addresses are written in real life.
struct Office {
  std::string pref, city, town, rest;
};

std::vector<Office> ReadOffices(const std::string& path) {
  std::vector<Office> offices;
  for (const std::vector<std::string>& f : ReadCsv(path)) {
    if (f.size() >= 7 && !f[5].empty()) offices.push_back({f[3], f[4], f[5], f[6]});
  }
  return offices;
}

// True when the last search listed a town area of `city` named `town`.
bool ListsTown(const TYubinGrid& grid, const std::string& city, const std::string& town) {
  for (int r = 1; r <= grid.ResultCount(); ++r) {
    if (grid.Cells(4, r).empty() && grid.Cells(2, r) == city &&
        WithoutNote(grid.Cells(3, r)) == town) {
      return true;
    }
  }
  return false;
}

bool Lists(TYubinGrid& grid, const LookupQuery& query, const std::string& code) {
  query.ApplyTo(grid);
  grid.Sub_SakuinSyori();
  const std::string shown = code.substr(0, 3) + "-" + code.substr(3);
  for (int r = 1; r <= grid.ResultCount(); ++r) {
    if (grid.Cells(0, r) == shown) return true;
  }
  return false;
}

void Report(const char* what, long found, long total) {
  std::printf("%-52s %7ld / %7ld  %.2f %%\n", what, found, total,
              total ? 100.0 * found / total : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  const bool readingsOnly = argc == 3 && std::string(argv[2]) == "readings";
  if (argc != 2 && !readingsOnly) {
    std::cerr << "usage: pomaret-recall DIR [readings]\n";
    return 2;
  }
  const std::string dir = argv[1];
  const std::vector<Town> towns = ReadTowns(dir + "/KEN_ALL.CSV");
  if (towns.empty()) {
    std::cerr << "no town areas in " << dir << "/KEN_ALL.CSV\n";
    return 1;
  }
  bench::BenchGrid opened(dir);
  TYubinGrid& grid = opened.grid;
  if (!grid.IndexSetOpen()) return 1;

  const std::string block = Utf8ToCp932("一丁目2番3号");
  long forms[3] = {0, 0, 0};
  std::vector<std::string> missed;
  for (const Town& t : towns) {
    if (readingsOnly) break;
    const std::string texts[3] = {t.pref + t.city + t.name, t.city + t.name,
                                  t.pref + t.city + t.name + block};
    for (int i = 0; i < 3; ++i) {
      if (Lists(grid, LookupQuery::DroppedText(texts[i]), t.code)) {
        ++forms[i];
      } else if (missed.size() < 40) {
        missed.push_back(Cp932ToUtf8(texts[i]) + " (" + t.code + ")");
      }
    }
  }
  const long n = static_cast<long>(towns.size());
  if (!readingsOnly) {
    Report("prefecture + municipality + town area", forms[0], n);
    Report("municipality + town area", forms[1], n);
    Report("prefecture + municipality + town area + 一丁目2番3号", forms[2], n);
    Report("all three forms", forms[0] + forms[1] + forms[2], 3 * n);
  }

  // Offices' own addresses, whose town area is one of the data's: the town area listed.
  std::set<std::string> townNames;
  for (const Town& t : towns) townNames.insert(t.pref + '\t' + t.city + '\t' + WithoutNote(t.name));
  long officesFound = 0, officesKnown = 0;
  for (const Office& o :
       readingsOnly ? std::vector<Office>() : ReadOffices(dir + "/JIGYOSYO.CSV")) {
    if (!townNames.count(o.pref + '\t' + o.city + '\t' + o.town)) continue;
    ++officesKnown;
    LookupQuery::DroppedText(o.pref + o.city + o.town + o.rest).ApplyTo(grid);
    grid.Sub_SakuinSyori();
    if (ListsTown(grid, o.city, o.town)) {
      ++officesFound;
    } else if (missed.size() < 40) {
      missed.push_back("office " + Cp932ToUtf8(o.pref + o.city + o.town + o.rest));
    }
  }
  if (!readingsOnly)
    Report("offices' addresses as written, their town area", officesFound, officesKnown);

  // Readings: each distinct town-area reading with one of its codes, as the place and as the
  // whole text; the typed forms count where the half-width form found the code.
  const FullWidth full;
  std::map<std::string, std::string> readings;
  for (const Town& t : towns) readings.emplace(t.kana, t.code);
  // [place or text][hiragana or katakana]
  long half[2][2] = {}, typed[2][2] = {};
  for (const auto& [kana, code] : readings) {
    const std::string forms2[2] = {full.Hiragana(kana), full.Katakana(kana)};
    for (int k = 0; k < 2; ++k) {
      auto query = [&](const std::string& text) {
        return k == 0 ? LookupQuery::Area({}, {}, text) : LookupQuery::DroppedText(text);
      };
      if (!Lists(grid, query(kana), code)) continue;
      for (int f = 0; f < 2; ++f) {
        const std::string& form = forms2[f];
        ++half[k][f];
        if (Lists(grid, query(form), code)) {
          ++typed[k][f];
        } else if (missed.size() < 40) {
          missed.push_back(std::string(k == 0 ? "place " : "text ") + Cp932ToUtf8(form) + " (" +
                           code + ")");
        }
      }
    }
  }
  Report("readings as the place, hiragana / half-width found", typed[0][0], half[0][0]);
  Report("readings as the place, katakana / half-width found", typed[0][1], half[0][1]);
  Report("readings as the whole text, hiragana / half-width found", typed[1][0], half[1][0]);
  Report("readings as the whole text, katakana / half-width found", typed[1][1], half[1][1]);
  Report("readings, all four ways", typed[0][0] + typed[0][1] + typed[1][0] + typed[1][1],
         half[0][0] + half[0][1] + half[1][0] + half[1][1]);

  if (!missed.empty()) std::printf("\nfirst addresses not found:\n");
  for (const std::string& m : missed) std::printf("  %s\n", m.c_str());
  return opened.sink.count == 0 ? 0 : 1;
}
