// Small index sets for the readers' and lookup tests: built from a few CSV lines written in UTF-8
// by pomaret-cli in a child process, so that these tests do not link the builder; or written
// record by record where a test needs a damaged file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "index/record_formats.h"
#include "platform/codepage.h"
#include "support/memory_registry_factory.h"
#include "support/temp_dir.h"

namespace pomaret::test {

// A ken_all.csv line: municipality code, postal code (7 digits), the three readings, the three
// names.
struct TownArea {
  std::string code, postal, prefKana, cityKana, kana, pref, city, name;
};
// A jigyosyo.csv line.
struct Office {
  std::string code, kana, name, town, block, postal;
};

inline std::string KenAllCsv(const std::vector<TownArea>& lines) {
  std::string out;
  for (const auto& t : lines) {
    out += Utf8ToCp932(t.code + ",\"" + t.postal.substr(0, 3) + "  \",\"" + t.postal + "\",\"" +
                       t.prefKana + "\",\"" + t.cityKana + "\",\"" + t.kana + "\",\"" + t.pref +
                       "\",\"" + t.city + "\",\"" + t.name + "\",0,0,0,0,0,0\r\n");
  }
  return out;
}

inline std::string JigyosyoCsv(const std::vector<Office>& lines) {
  std::string out;
  for (const auto& o : lines) {
    out += Utf8ToCp932(o.code + ",\"" + o.kana + "\",\"" + o.name + "\",\"P\",\"C\",\"" + o.town +
                       "\",\"" + o.block + "\",\"" + o.postal + "\",\"" + o.postal.substr(0, 3) +
                       "  \",\"X\",0,0,0\r\n");
  }
  return out;
}

// Builds the set in `dir` from the lines; false when the builder did not complete.
bool BuildIndexSet(const std::string& dir, const std::vector<TownArea>& towns,
                   const std::vector<Office>& offices = {});
// Builds the set in `dir` from the input already there; false when the builder did not complete.
bool BuildIndexSetFromFolder(const std::string& dir);

template <typename Rec>
std::string EncodeRecords(const std::vector<Rec>& recs) {
  std::string out(recs.size() * sizeof(Rec), '\0');
  for (std::size_t i = 0; i < recs.size(); ++i) {
    EncodeRecord(recs[i], reinterpret_cast<std::uint8_t*>(out.data()) + i * sizeof(Rec));
  }
  return out;
}

// Settings whose CurrentDir names `dir`.
inline void PointSettingsAt(MemoryRegistryFactory& registry, const std::string& dir) {
  MemoryRegistry reg(registry.store);
  reg.OpenKey(kSettingsKey, true);
  reg.WriteString("CurrentDir", dir);
}

}  // namespace pomaret::test
