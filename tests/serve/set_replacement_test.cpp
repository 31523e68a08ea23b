// A build replacing the set under a server that answers all the while: each answer comes from one
// whole set, old or new, and requests that start after the replacement get the new one.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "http_client.h"
#include "index/file_names.h"
#include "lookup/lookup_query.h"
#include "platform/codepage.h"
#include "serve/index_set_source.h"
#include "support/index_fixture.h"

namespace pomaret::test {
namespace {

using Json = nlohmann::json;

// Every town of a set carries the set's mark in its name; the two sets differ in size too, so that
// an index of one read with the records of the other shows.
std::vector<TownArea> Towns(const std::string& mark, const std::string& kana, int count) {
  std::vector<TownArea> towns;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(10 + i);
    towns.push_back(
        {"01101", "10001" + n, "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", kana + n, "東京都", "千代田区", mark + "町" + n});
  }
  return towns;
}

struct Seen {
  int rows = 0;
  std::string mark;  // "" when the rows do not all carry the same one
};

Seen Classify(const Json& answer) {
  Seen seen;
  seen.rows = static_cast<int>(answer["rows"].size());
  for (const Json& row : answer["rows"]) {
    const std::string town = row["town"];
    const std::string mark = town.substr(0, town.find("町"));
    if (seen.mark.empty() && &row == &answer["rows"][0]) seen.mark = mark;
    if (mark != seen.mark) return {seen.rows, ""};
  }
  return seen;
}

TEST(SetReplacement, EveryAnswerComesFromOneWholeSet) {
  TempDir dir;
  const int oldRows = 20, newRows = 27;
  ASSERT_TRUE(BuildIndexSet(dir.path(), Towns("東", "ﾋｶﾞｼ", oldRows)));
  ServeSettings settings;
  settings.dir = dir.path();
  settings.threads = 2;
  RunningServer server(settings);
  // The municipality's listing: every town of the set.
  const std::string listing =
      "/v1/search?pref=%E6%9D%B1%E4%BA%AC%E9%83%BD&city=%E5%8D%83%E4%BB%A3%E7%94%B0%E5%8C%BA";
  auto ask = [&] { return Classify(Json::parse(Get(server.Port(), listing).body)); };
  ASSERT_EQ(ask().rows, oldRows);

  std::atomic<bool> building{true};
  std::atomic<int> answers{0}, mixed{0}, fromNew{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 2; ++r) {
    readers.emplace_back([&] {
      while (building) {
        const Seen seen = ask();
        ++answers;
        const bool whole = (seen.mark == "東" && seen.rows == oldRows) ||
                           (seen.mark == "西" && seen.rows == newRows);
        if (!whole) ++mixed;
        if (seen.mark == "西") ++fromNew;
      }
    });
  }
  const bool built = BuildIndexSet(dir.path(), Towns("西", "ﾆｼ", newRows));
  building = false;
  for (std::thread& t : readers) t.join();
  ASSERT_TRUE(built);
  EXPECT_EQ(mixed, 0) << "of " << answers << " answers";
  EXPECT_GT(answers, 0);
  // Started after the build: the new set, as a fresh set of the server.
  const Seen after = ask();
  EXPECT_EQ(after.mark, "西");
  EXPECT_EQ(after.rows, newRows);
  EXPECT_GT(Json::parse(Get(server.Port(), "/healthz").body)["set"], 1);
}

// Both ways of noticing a replacement: the folder's change events, and the files looked at when
// those cannot be had. Sessions of the old set stay as they were while held.
TEST(SetReplacement, TheNextLeaseAfterABuildIsOfTheNewSet) {
  for (const bool events : {true, false}) {
    SCOPED_TRACE(events ? "change events" : "files looked at");
    TempDir dir;
    ASSERT_TRUE(BuildIndexSet(dir.path(), Towns("東", "ﾋｶﾞｼ", 3)));
    IndexSetSource source(dir.path(), events);
    auto town = [](IndexSetSource::Lease& lease) {
      const Answer answer = lease.Session().Ask(LookupQuery::Code("1000110"), "1000110");
      return answer.rows.empty() ? std::string() : Cp932ToUtf8(answer.rows[0].town);
    };
    auto held = std::make_unique<IndexSetSource::Lease>(source.Acquire());
    ASSERT_TRUE(held->Open());
    EXPECT_EQ(town(*held), "東町10");
    { IndexSetSource::Lease again = source.Acquire(); }
    ASSERT_TRUE(BuildIndexSet(dir.path(), Towns("西", "ﾆｼ", 4)));
    IndexSetSource::Lease fresh = source.Acquire();
    EXPECT_EQ(town(fresh), "西町10");
    EXPECT_EQ(fresh.Info().generation, held->Info().generation + 1);
    EXPECT_EQ(fresh.Info().entries, 4u);
    EXPECT_EQ(town(*held), "東町10");
    held.reset();
    // Nothing changed since: the same set, its sessions reused.
    IndexSetSource::Lease same = source.Acquire();
    EXPECT_EQ(same.Info().generation, fresh.Info().generation);
  }
}

// Each of `names` written from `from` over the file of `to` where it is, as cp does: the same
// inode, cut to nothing and filled again.
void CopyInPlace(const std::string& from, const std::string& to,
                 const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    std::ifstream in(from + "/" + name, std::ios::binary);
    if (!in) continue;
    std::ofstream out(to + "/" + name, std::ios::binary);
    out << in.rdbuf();
  }
}

std::string TownOf(IndexSetSource::Lease& lease) {
  if (!lease.Open()) return "(" + lease.Problem() + ")";
  const Answer answer = lease.Session().Ask(LookupQuery::Code("1000110"), "1000110");
  return answer.rows.empty() ? std::string() : Cp932ToUtf8(answer.rows[0].town);
}

// A set copied over the live files in place: none of its sessions is handed out once the writes
// begin, the files are opened only once they are still, and then as a new set.
TEST(SetReplacement, FilesCopiedOverInPlaceOpenAsANewSetOnceStill) {
  std::vector<std::string> names(std::begin(files::kBuiltFiles), std::end(files::kBuiltFiles));
  const std::vector<std::string> firstHalf(names.begin(), names.begin() + 4),
      secondHalf(names.begin() + 4, names.end());
  for (const bool events : {true, false}) {
    SCOPED_TRACE(events ? "change events" : "files looked at");
    TempDir live, next;
    ASSERT_TRUE(BuildIndexSet(live.path(), Towns("東", "ﾋｶﾞｼ", 3)));
    ASSERT_TRUE(BuildIndexSet(next.path(), Towns("西", "ﾆｼ", 4)));
    IndexSetSource source(live.path(), events);
    std::uint64_t generation = 0;
    {
      IndexSetSource::Lease lease = source.Acquire();
      ASSERT_EQ(TownOf(lease), "東町10");
      generation = lease.Info().generation;
    }
    CopyInPlace(next.path(), live.path(), firstHalf);
    EXPECT_FALSE(source.Acquire().Open()) << "half copied";
    CopyInPlace(next.path(), live.path(), secondHalf);
    EXPECT_FALSE(source.Acquire().Open()) << "just copied";
    const auto until = std::chrono::steady_clock::now() + 10 * IndexSetSource::kSettleTime;
    std::string town;
    std::uint64_t opened = 0, entries = 0;
    while (town.empty() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(IndexSetSource::kSettleTime / 10);
      IndexSetSource::Lease lease = source.Acquire();
      if (!lease.Open()) continue;
      town = TownOf(lease);
      opened = lease.Info().generation;
      entries = lease.Info().entries;
    }
    EXPECT_EQ(town, "西町10");
    EXPECT_EQ(opened, generation + 1);
    EXPECT_EQ(entries, 4u);
  }
}

// A new set that does not open leaves the old one answering from the files its sessions hold,
// however the news came; the set that opens later takes over.
TEST(SetReplacement, ASetThatDoesNotOpenLeavesTheOldOneAnswering) {
  for (const bool events : {true, false}) {
    SCOPED_TRACE(events ? "change events" : "files looked at");
    TempDir dir;
    ASSERT_TRUE(BuildIndexSet(dir.path(), Towns("東", "ﾋｶﾞｼ", 3)));
    IndexSetSource source(dir.path(), events);
    std::uint64_t generation = 0;
    {
      IndexSetSource::Lease lease = source.Acquire();
      ASSERT_EQ(TownOf(lease), "東町10");
      generation = lease.Info().generation;
    }
    std::filesystem::remove(std::filesystem::path(dir.path()) / files::kKobetu);
    for (const bool reload : {false, true}) {
      if (reload) source.Reload();
      IndexSetSource::Lease lease = source.Acquire();
      EXPECT_EQ(TownOf(lease), "東町10") << (reload ? "reloaded" : "removed");
      EXPECT_EQ(lease.Info().generation, generation);
    }
    ASSERT_TRUE(BuildIndexSet(dir.path(), Towns("西", "ﾆｼ", 4)));
    IndexSetSource::Lease lease = source.Acquire();
    EXPECT_EQ(TownOf(lease), "西町10");
    EXPECT_EQ(lease.Info().generation, generation + 1);
  }
}

}  // namespace
}  // namespace pomaret::test
