// Every entry of the published data, asked for by its postal code: the answer's towns, readings and
// offices are the published files' (a town's lines joined where the data splits it), and a code of
// several towns lists them all as good rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <tuple>

#include "lookup/kana_reading.h"
#include "lookup/lookup_session.h"
#include "support/index_fixture.h"
#include "support/real_data.h"
#include "support/recording_sink.h"

namespace pomaret::test {
namespace {

// A published CSV line's fields, quotes taken off (the files quote every text field and double no
// quote).
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      out.emplace_back();
    } else if (c != '\r') {
      out.back() += c;
    }
  }
  return out;
}

std::vector<std::vector<std::string>> ReadCsv(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) rows.push_back(Fields(Cp932ToUtf8(line)));
  }
  return rows;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// town, reading, office: as an answer row should hold them, in UTF-8.
using Row = std::tuple<std::string, std::string, std::string>;

// The rows each postal code of the published files should answer with.
std::map<std::string, std::vector<Row>> PublishedRows(const std::string& dir) {
  std::map<std::string, std::vector<Row>> byCode;
  const auto towns = ReadCsv(dir + "/KEN_ALL.CSV");
  for (std::size_t i = 0; i < towns.size();) {
    const auto& first = towns[i];
    std::string name = first[8];
    std::vector<std::string> kanas{first[5]};
    // A note the line leaves open goes on in the next lines of its code and municipality.
    std::size_t j = i + 1;
    while (Count(name, "（") > Count(name, "）") && j < towns.size() && towns[j][2] == first[2] &&
           towns[j][0] == first[0]) {
      name += towns[j][8];
      kanas.push_back(towns[j][5]);
      ++j;
    }
    // Where the lines split the reading too they differ; else each repeats it.
    std::string kana;
    for (const std::string& k : kanas) kana += k;
    if (std::all_of(kanas.begin(), kanas.end(), [&](const auto& k) { return k == kanas[0]; })) {
      kana = kanas[0];
    }
    kana = kana.substr(0, kana.find('('));
    if (name == "以下に掲載がない場合") name.clear(), kana.clear();
    byCode[first[2]].emplace_back(name, Cp932ToUtf8(ToFullWidthKatakana(Utf8ToCp932(kana))), "");
    i = j;
  }
  for (const auto& o : ReadCsv(dir + "/JIGYOSYO.CSV")) {
    byCode[o[7]].emplace_back(o[5] + o[6], Cp932ToUtf8(ToFullWidthKatakana(Utf8ToCp932(o[1]))),
                              o[2]);
  }
  return byCode;
}

TEST(RealDataWholeRows, EveryEntryAnswersAsPublished) {
  TempDir dir;
  std::string why;
  if (!UnzipRealData(dir.path(), why)) GTEST_SKIP() << "skipped: " << why;
  ASSERT_TRUE(BuildIndexSetFromFolder(dir.path()));
  const auto published = PublishedRows(dir.path());
  RecordingSink sink;
  LookupSession session(dir.path(), sink);
  ASSERT_TRUE(session.Open());
  std::size_t rows = 0, severalTowns = 0, mismatches = 0;
  for (const auto& [code, expected] : published) {
    const Answer a = session.Ask(LookupQuery::Code(code), code);
    std::vector<Row> got;
    for (const AnswerRow& r : a.rows) {
      got.emplace_back(Cp932ToUtf8(r.town), Cp932ToUtf8(r.townReading), Cp932ToUtf8(r.office));
    }
    std::vector<Row> want = expected;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    rows += want.size();
    if (want.size() > 1) ++severalTowns;
    const bool same = got == want && a.resolution.goodRows == static_cast<int>(want.size()) &&
                      a.resolution.ambiguous() == (want.size() > 1);
    if (!same && ++mismatches <= 5) {
      ADD_FAILURE() << code << ": " << got.size() << " rows, " << a.resolution.goodRows
                    << " good, for " << want.size() << "; first "
                    << (got.empty() ? "" : std::get<0>(got[0])) << " / " << std::get<0>(want[0]);
    }
  }
  EXPECT_EQ(mismatches, 0u);
  // The published files' whole extent: every line of both, split towns counted once.
  EXPECT_GT(rows, 140000u);
  EXPECT_GT(severalTowns, 1000u);
}

}  // namespace
}  // namespace pomaret::test
