// Why the fast form gives the same order as the literal one: inserting an item x into a sorted run
// passes it over every slot not greater than x; from the first greater slot on, each group of
// equal keys after x hands its first item to the end of the group. So the members of one key
// group in one run keep their arrival order, except that every later arrival of a smaller key
// rotates the group by one. Counting those arrivals (a Fenwick tree over arrival times) gives each
// item's final slot without moving anything; the merge then emits equal keys run by run, in slot
// order, which one sort by (key, run, slot) reproduces.
#include "builder/order_index.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <utility>

namespace pomaret {

SortKeyPacker& SortKeyPacker::Text(std::string_view text, std::size_t capacity) {
  assert(used_ + capacity + 1 <= sizeof bytes_);
  const std::size_t n = std::min(text.size(), capacity);
  std::memcpy(bytes_ + used_, text.data(), n);  // the rest of the capacity stays zero
  used_ += capacity;
  bytes_[used_++] = static_cast<std::uint8_t>(n);
  return *this;
}

SortKeyPacker& SortKeyPacker::Number(std::uint32_t value) {
  assert(used_ + 4 <= sizeof bytes_);
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes_[used_++] = static_cast<std::uint8_t>(value >> shift);
  return *this;
}

SortKey SortKeyPacker::key() const {
  // The first byte becomes the most significant of 96 bits. 64- and 32-bit swaps, because clang
  // has no 128-bit one.
  std::uint64_t high;
  std::uint32_t low;
  std::memcpy(&high, bytes_, sizeof high);
  std::memcpy(&low, bytes_ + sizeof high, sizeof low);
  return static_cast<SortKey>(__builtin_bswap64(high)) << 32 | __builtin_bswap32(low);
}

SortKeyReader::SortKeyReader(SortKey key) {
  const std::uint64_t high = __builtin_bswap64(static_cast<std::uint64_t>(key >> 32));
  const std::uint32_t low = __builtin_bswap32(static_cast<std::uint32_t>(key));
  std::memcpy(bytes_, &high, sizeof high);
  std::memcpy(bytes_ + sizeof high, &low, sizeof low);
}

std::string_view SortKeyReader::Text(std::size_t capacity) {
  assert(used_ + capacity + 1 <= sizeof bytes_);
  const char* text = reinterpret_cast<const char*>(bytes_ + used_);
  used_ += capacity;
  return {text, std::min<std::size_t>(bytes_[used_++], capacity)};
}

std::uint32_t SortKeyReader::Number() {
  assert(used_ + 4 <= sizeof bytes_);
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = value << 8 | bytes_[used_++];
  return value;
}

namespace {

std::size_t RunLength(std::size_t n) {
  auto g = static_cast<std::size_t>(std::sqrt(static_cast<double>(n)));
  while (g * g > n) --g;
  while ((g + 1) * (g + 1) <= n) ++g;
  return g;
}

class ArrivalCounter {
 public:
  explicit ArrivalCounter(std::size_t n) : tree_(n + 1, 0) {}
  void Reset(std::size_t n) { tree_.assign(n + 1, 0); }
  void Add(std::size_t t) {
    for (std::size_t i = t + 1; i < tree_.size(); i += i & (~i + 1)) ++tree_[i];
  }
  // Arrivals at times [0, t).
  std::uint32_t Before(std::size_t t) const {
    std::uint32_t s = 0;
    for (std::size_t i = t; i > 0; i -= i & (~i + 1)) s += tree_[i];
    return s;
  }

 private:
  std::vector<std::uint32_t> tree_;
};

// 16 bytes: two indexes sort at once on the two cores within the build's memory budget.
struct Item {
  std::uint64_t hi;  // the key's upper 64 of 96 bits
  std::uint32_t lo;
  std::uint32_t index;
  bool SameKey(const Item& o) const { return hi == o.hi && lo == o.lo; }
};
static_assert(sizeof(Item) == 16);

// Sorts by key, equal keys keeping their order: a least-significant-digit radix sort in 16-bit
// digits, skipping the digits in which all keys agree (the padding of short keys).
void SortByKey(std::vector<Item>& items) {
  std::vector<Item> spare(items.size());
  std::vector<std::uint32_t> count(1u << 16);
  for (int d = 0; d < 6; ++d) {
    const bool high = d >= 2;
    const int shift = (high ? d - 2 : d) * 16;
    auto digit = [&](const Item& it) {
      return static_cast<std::uint32_t>((high ? it.hi : it.lo) >> shift) & 0xFFFF;
    };
    std::fill(count.begin(), count.end(), 0);
    for (const Item& it : items) ++count[digit(it)];
    if (count[digit(items[0])] == items.size()) continue;
    std::uint32_t sum = 0;
    for (auto& c : count) sum += std::exchange(c, sum);
    for (const Item& it : items) spare[count[digit(it)]++] = it;
    items.swap(spare);
  }
}

// Places the items of one run, given in key order (equal keys by arrival) as their ranks in
// `sorted`, and writes for each item its position among the run's items of the same key:
// `place[index]`.
void PlaceRun(const std::vector<Item>& sorted, const std::uint32_t* ranks, std::size_t count,
              std::size_t begin, std::size_t len, ArrivalCounter& smaller,
              std::vector<std::uint32_t>& group, std::vector<std::uint32_t>& place) {
  auto item = [&](std::size_t j) -> const Item& { return sorted[ranks[j]]; };
  smaller.Reset(len);
  // Only a group of two or more turns; the arrivals of smaller keys are counted into the tree
  // just before such a group needs them, so runs of distinct keys cost no counting at all.
  std::size_t counted = 0;
  for (std::size_t g = 0; g < count;) {
    std::size_t e = g;
    while (e < count && item(e).SameKey(item(g))) ++e;
    if (e - g == 1) {
      place[item(g).index] = 0;
      g = e;
      continue;
    }
    for (; counted < g; ++counted) smaller.Add(item(counted).index - begin);
    group.clear();
    for (std::size_t j = g; j < e; ++j) {
      const std::size_t arrived = item(j).index - begin;
      group.push_back(item(j).index);
      const std::size_t until = j + 1 < e ? item(j + 1).index - begin : len;
      const std::uint32_t turns = smaller.Before(until) - smaller.Before(arrived + 1);
      const std::size_t shift = turns % group.size();
      if (shift) {
        std::rotate(group.begin(), group.begin() + static_cast<std::ptrdiff_t>(shift), group.end());
      }
    }
    for (std::size_t p = 0; p < group.size(); ++p) place[group[p]] = static_cast<std::uint32_t>(p);
    g = e;
  }
}

}  // namespace

std::vector<std::uint32_t> TwoLevelSortOrder(const std::vector<SortKey>& keys) {
  const std::size_t n = keys.size();
  if (n == 0) return {};
  const std::size_t g = RunLength(n);
  const std::size_t runs = (n + g - 1) / g;
  // The run of an entry, by a 32-bit division: a 64-bit one, four per entry, costs a fifth of
  // the sort.
  const auto g32 = static_cast<std::uint32_t>(g);
  auto runOf = [g32](const Item& it) { return it.index / g32; };

  // One sort by (key, position) serves both the runs and the merge.
  std::vector<Item> sorted(n);
  for (std::size_t i = 0; i < n; ++i) {
    assert(keys[i] >> 96 == 0);
    sorted[i] = {static_cast<std::uint64_t>(keys[i] >> 32), static_cast<std::uint32_t>(keys[i]),
                 static_cast<std::uint32_t>(i)};
  }
  SortByKey(sorted);

  // Each run's items in key order: a stable distribution of the sorted items by run, kept as
  // their ranks in `sorted`.
  std::vector<std::uint32_t> runStart(runs + 1, 0);
  for (const Item& it : sorted) ++runStart[runOf(it) + 1];
  for (std::size_t r = 0; r < runs; ++r) runStart[r + 1] += runStart[r];
  std::vector<std::uint32_t> byRun(n);
  {
    std::vector<std::uint32_t> fill(runStart.begin(), runStart.end() - 1);
    for (std::size_t k = 0; k < n; ++k)
      byRun[fill[runOf(sorted[k])]++] = static_cast<std::uint32_t>(k);
  }
  std::vector<std::uint32_t> place(n);
  {
    ArrivalCounter smaller(g);
    std::vector<std::uint32_t> group;
    for (std::size_t r = 0; r < runs; ++r) {
      const std::size_t begin = r * g;
      PlaceRun(sorted, byRun.data() + runStart[r], runStart[r + 1] - runStart[r], begin,
               std::min(g, n - begin), smaller, group, place);
    }
  }
  std::vector<std::uint32_t>().swap(byRun);

  // The merge: equal keys run by run (already so in `sorted`), each run's share in slot order.
  std::vector<std::uint32_t> order(n);
  for (std::size_t i = 0; i < n;) {
    std::size_t e = i;
    const std::uint32_t run = runOf(sorted[i]);
    while (e < n && sorted[e].SameKey(sorted[i]) && runOf(sorted[e]) == run) ++e;
    for (std::size_t j = i; j < e; ++j) order[i + place[sorted[j].index]] = sorted[j].index;
    i = e;
  }
  return order;
}

}  // namespace pomaret
