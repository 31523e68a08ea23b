// KEN_ALL.CSV read plainly for the tools that measure the search over the published data.
#pragma once

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/codepage.h"

namespace pomaret::bench {

// The fields of each line, quotes removed (the published data quotes no comma).
inline std::vector<std::vector<std::string>> ReadCsv(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::vector<std::string>> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> f;
    std::size_t at = 0;
    while (at <= line.size()) {
      const std::size_t comma = std::min(line.find(',', at), line.size());
      std::string v = line.substr(at, comma - at);
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      f.push_back(v);
      at = comma + 1;
    }
    lines.push_back(std::move(f));
  }
  return lines;
}

struct TownRow {
  std::string code, pref, city, name;  // name: the town area with its whole note
};

// The town-area rows of KEN_ALL.CSV, a note that the data splits over several lines of one code
// joined into the row of its first line.
inline std::vector<TownRow> ReadTownRows(const std::string& path) {
  const std::string open = Utf8ToCp932("（"), close = Utf8ToCp932("）");
  auto depth = [&](const std::string& s) {
    int d = 0;
    for (std::size_t i = 0; i < s.size(); i += CharLengthAt(s, i)) {
      if (s.compare(i, open.size(), open) == 0) ++d;
      if (s.compare(i, close.size(), close) == 0) --d;
    }
    return d;
  };
  std::vector<TownRow> rows;
  bool continuing = false;
  for (const std::vector<std::string>& f : ReadCsv(path)) {
    if (f.size() < 9) continue;
    if (continuing && !rows.empty() && rows.back().code == f[2]) {
      rows.back().name += f[8];
    } else {
      rows.push_back({f[2], f[6], f[7], f[8]});
    }
    continuing = depth(rows.back().name) > 0;
  }
  return rows;
}

// A town area's name without its note: what an address writes.
inline std::string WithoutNote(const std::string& name) {
  return name.substr(0, FindFirstOccurrence(name, Utf8ToCp932("（")));
}

}  // namespace pomaret::bench
