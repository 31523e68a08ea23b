/*
 * Holds TwoLevelSortOrder to LiteralOrder, the slow reference: first on a hand-traced case of
 * equal keys, then on random keys over many sizes and tie rates. It then checks that SortKeyPacker
 * keys compare byte by byte, with texts cut at their capacity and numbers compared unsigned, and
 * that SortKeyReader gives back each packed part in either packing order.
 */
#include "builder/order_index.h"

#include <gtest/gtest.h>

#include <random>

#include "literal_order.h"

namespace pomaret {
namespace {

TEST(OrderIndex, EqualKeysLandWhereTheInsertionRunsPutThem) {
  // N = 16: one run of four holds A1 A2 A3 B (B smaller) -> B A2 A3 A1; A1 A2 B A3 -> B A2 A1 A3.
  std::vector<SortKey> keys(16, 9);
  keys[0] = keys[1] = keys[2] = 5;
  keys[3] = 1;
  // The other twelve keys are 9, above every key of the first run of four, so the merge emits that
  // run whole before any other and its four indices show the insertion order alone.
  auto firstFour = [](const std::vector<SortKey>& k) {
    const auto order = TwoLevelSortOrder(k);
    return std::vector<std::uint32_t>(order.begin(), order.begin() + 4);
  };
  // Index 3 (key 1) swaps into slot 0 and carries index 0 on to the end, because slots 1 and 2
  // hold an equal key and do not swap: equal keys need not keep their input order.
  EXPECT_EQ(firstFour(keys), (std::vector<std::uint32_t>{3, 1, 2, 0}));
  keys[2] = 1;
  keys[3] = 5;
  EXPECT_EQ(firstFour(keys), (std::vector<std::uint32_t>{2, 1, 0, 3}));
}

TEST(OrderIndex, MatchesTheLiteralSortOnRandomKeysWithManyTies) {
  std::mt19937 rng(12345);
  // Sizes beside the squares 4, 9 and 16 change the run length and leave a short last run; one
  // distinct value makes every key a tie.
  for (std::size_t n : {1u, 2u, 4u, 5u, 9u, 10u, 16u, 17u, 100u, 1000u, 4099u, 20011u}) {
    for (int distinct : {1, 2, 3, 10, 1000000}) {
      std::vector<SortKey> keys(n);
      for (auto& k : keys) k = rng() % distinct;
      EXPECT_EQ(TwoLevelSortOrder(keys), LiteralOrder(keys))
          << "n=" << n << " distinct=" << distinct;
    }
  }
  EXPECT_TRUE(TwoLevelSortOrder({}).empty());
}

TEST(OrderIndex, PackedKeysOrderAsTheirBytes) {
  auto text = [](std::string_view s, std::size_t cap) {
    return SortKeyPacker().Text(s, cap).key();
  };
  EXPECT_LT(text("ab", 10), text("abc", 10));
  // A stored NUL byte counts as content: the text with the extra NUL ranks after the shorter one.
  EXPECT_LT(text(std::string("a\0", 2), 10), text(std::string("a\0\0", 3), 10));
  EXPECT_LT(text("a\x7F", 10), text("a\x80", 10));
  EXPECT_EQ(text("abcdefghijk", 10), text("abcdefghijz", 10)) << "compared as stored, cut to 10";
  // Number first, then text: the address order; text first, then number: the code order.
  EXPECT_LT(SortKeyPacker().Number(1).Text("9", 7).key(),
            SortKeyPacker().Number(2).Text("0", 7).key());
  EXPECT_LT(SortKeyPacker().Text("1", 7).Number(9).key(),
            SortKeyPacker().Text("2", 7).Number(1).key());
  EXPECT_LT(SortKeyPacker().Number(0x7FFFFFFF).key(), SortKeyPacker().Number(0x80000000).key())
      << "numbers compare unsigned";
}

TEST(OrderIndex, AReaderGivesBackThePartsAsPacked) {
  const std::string nul("\0a\0", 3);
  struct Case {
    std::uint32_t number;
    std::string text;
    std::size_t capacity;
    std::string back;
  } cases[] = {
      {0, "", 7, ""},
      {0xFFFFFFFF, "1000005", 7, "1000005"},
      {0x80000001, nul, 7, nul},
      {7, "\x83\x41\x83\x43\x83\x45\x83\x47\x83\x49", 7, "\x83\x41\x83\x43\x83\x45\x83"},
  };
  for (const auto& c : cases) {
    SortKeyReader numberFirst(SortKeyPacker().Number(c.number).Text(c.text, c.capacity).key());
    EXPECT_EQ(numberFirst.Number(), c.number);
    EXPECT_EQ(numberFirst.Text(c.capacity), c.back);
    SortKeyReader textFirst(SortKeyPacker().Text(c.text, c.capacity).Number(c.number).key());
    EXPECT_EQ(textFirst.Text(c.capacity), c.back);
    EXPECT_EQ(textFirst.Number(), c.number);
  }
  SortKeyReader alone(SortKeyPacker().Text("abcdefghijk", 10).key());
  EXPECT_EQ(alone.Text(10), "abcdefghij");
}

}  // namespace
}  // namespace pomaret
