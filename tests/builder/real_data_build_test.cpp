// The build over the published data: counts, orders and repeatability of the whole set.
#include <gtest/gtest.h>

#include <set>

#include "builder/order_index.h"
#include "builder_fixture.h"
#include "literal_order.h"
#include "support/real_data.h"

namespace pomaret::test {
namespace {

// The index holds every entry once, in exactly the order the literal two-level sort gives the
// entries' keys (each entry's key is read back from its own index record).
template <typename Rec, typename KeyOf>
void ExpectLiteralOrder(const std::string& path, std::size_t n, KeyOf keyOf) {
  const auto recs = ReadRecords<Rec>(path);
  ASSERT_EQ(recs.size(), n) << path;
  std::vector<SortKey> keys(n);
  // Entry numbers run from 1, so seen has n + 1 slots and slot 0 is never set.
  std::vector<bool> seen(n + 1, false);
  std::vector<std::uint32_t> order(n);
  for (std::size_t i = 0; i < recs.size(); ++i) {
    ASSERT_EQ(recs[i].RecNo.Get(), i + 1) << path;
    const std::uint32_t k = recs[i].KobetuNo.Get();
    // With n records, each number in 1..n seen at most once means the index lists every entry
    // exactly once.
    ASSERT_TRUE(k >= 1 && k <= n && !seen[k]) << path << " entry " << k;
    seen[k] = true;
    // Keys are stored by entry number minus one, the index LiteralOrder reports, so order can be
    // compared with its result directly.
    keys[k - 1] = keyOf(recs[i]);
    order[i] = k - 1;
  }
  EXPECT_TRUE(order == LiteralOrder(keys)) << path << " differs from the literal sort";
}

TEST(RealDataBuild, MakesTheWholeSetTwiceAlike) {
  TempDir dir;
  std::string why;
  // Without the published data the test is skipped, with the reason UnzipRealData gave.
  if (!UnzipRealData(dir.path(), why)) GTEST_SKIP() << "skipped: " << why;
  const BuildResult r = Build(dir.path());
  ASSERT_EQ(r.outcome, BuildOutcome::Completed);
  constexpr std::size_t n = 147241;

  EXPECT_EQ(ReadRecords<Todoufuken_Rec>(dir.File(files::kTodoufuken)).size(), 47u);
  EXPECT_EQ(ReadRecords<Sichoson_Rec>(dir.File(files::kSichoson)).size(), 1892u);
  EXPECT_EQ(ReadRecords<Zyusyo_Rec>(dir.File(files::kZyusyo)).size(), 22416u);
  const auto entries = ReadRecords<Kobetu_Rec>(dir.File(files::kKobetu));
  ASSERT_EQ(entries.size(), n);
  const auto& prefs = ReadRecords<Todoufuken_Rec>(dir.File(files::kTodoufuken));
  for (std::size_t i = 0; i < prefs.size(); ++i) EXPECT_EQ(prefs[i].RecNo.Get(), i + 1);

  // Both lambdas look up an entry by the 1-based entry number an index record holds, giving key
  // parts taken from the entries file.
  auto city = [&](std::uint32_t k) { return entries[k - 1].SichosonNo.Get(); };
  auto code = [&](std::uint32_t k) { return entries[k - 1].YubinBango.View(); };
  // Address index: municipality number first, then the entry's seven-byte postal code.
  ExpectLiteralOrder<ZyusyoSakuin_Rec>(dir.File(files::kZyusyoSakuin), n, [&](const auto& r) {
    return SortKeyPacker().Number(r.SichosonNo.Get()).Text(code(r.KobetuNo.Get()), 7).key();
  });
  ExpectLiteralOrder<YomiSakuin_Rec>(dir.File(files::kYomiSakuin), n, [](const auto& r) {
    return SortKeyPacker().Text(r.KobetuKana.View(), 10).key();
  });
  ExpectLiteralOrder<KobetuMeiSakuin_Rec>(dir.File(files::kKobetuMeiSakuin), n, [](const auto& r) {
    return SortKeyPacker().Text(r.KobetuMeiKey.View(), 6).key();
  });
  // Code index: the code first, then the entry's municipality number, so equal codes order by
  // municipality.
  ExpectLiteralOrder<YubinBango_Rec>(dir.File(files::kYubinBango), n, [&](const auto& r) {
    return SortKeyPacker().Text(r.YubinBango.View(), 7).Number(city(r.KobetuNo.Get())).key();
  });

  // A second build over the same folder must produce byte-identical files.
  const auto first = SetBytes(dir.path());
  ASSERT_EQ(Build(dir.path()).outcome, BuildOutcome::Completed);
  EXPECT_TRUE(SetBytes(dir.path()) == first) << "a second build differs";
}

}  // namespace
}  // namespace pomaret::test
