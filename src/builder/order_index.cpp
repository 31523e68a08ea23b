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
#include <system_error>
#include <thread>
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
  // The first byte becomes the most significant. Two 64-bit swaps, because clang has no 128-bit
  // one.
  std::uint64_t high, low;
  std::memcpy(&high, bytes_, sizeof high);
  std::memcpy(&low, bytes_ + sizeof high, sizeof low);
  return static_cast<SortKey>(__builtin_bswap64(high)) << 64 | __builtin_bswap64(low);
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

struct Item {
  std::uint64_t hi;  // the key, most significant half
  std::uint64_t lo;
  std::uint32_t index;
  bool SameKey(const Item& o) const { return hi == o.hi && lo == o.lo; }
};

// Sorts by key, equal keys keeping their order: a least-significant-digit radix sort in 16-bit
// digits, skipping the digits in which all keys agree (the padding of short keys).
void SortByKey(std::vector<Item>& items) {
  std::vector<Item> spare(items.size());
  std::vector<std::uint32_t> count(1u << 16);
  for (int d = 0; d < 8; ++d) {
    const int shift = (d % 4) * 16;
    const bool high = d >= 4;
    auto digit = [&](const Item& it) { return ((high ? it.hi : it.lo) >> shift) & 0xFFFF; };
    std::fill(count.begin(), count.end(), 0);
    for (const Item& it : items) ++count[digit(it)];
    if (count[digit(items[0])] == items.size()) continue;
    std::uint32_t sum = 0;
    for (auto& c : count) sum += std::exchange(c, sum);
    for (const Item& it : items) spare[count[digit(it)]++] = it;
    items.swap(spare);
  }
}

// Places the items of one run, given in key order (equal keys by arrival), and writes for each
// item its position among the run's items of the same key: `place[index]`.
void PlaceRun(const Item* items, std::size_t count, std::size_t begin, std::size_t len,
              ArrivalCounter& smaller, std::vector<std::uint32_t>& group,
              std::vector<std::uint32_t>& place) {
  smaller.Reset(len);
  // Only a group of two or more turns; the arrivals of smaller keys are counted into the tree
  // just before such a group needs them, so runs of distinct keys cost no counting at all.
  std::size_t counted = 0;
  for (std::size_t g = 0; g < count;) {
    std::size_t e = g;
    while (e < count && items[e].SameKey(items[g])) ++e;
    if (e - g == 1) {
      place[items[g].index] = 0;
      g = e;
      continue;
    }
    for (; counted < g; ++counted) smaller.Add(items[counted].index - begin);
    group.clear();
    for (std::size_t j = g; j < e; ++j) {
      const std::size_t arrived = items[j].index - begin;
      group.push_back(items[j].index);
      const std::size_t until = j + 1 < e ? items[j + 1].index - begin : len;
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

// Below this many keys a second thread costs more than it saves.
constexpr std::size_t kParallelFrom = 2048;

// Runs `work(0)` and `work(1)` at once, one of them on a second thread; one after the other when
// no thread can be started.
template <typename Work>
void OnTwoCores(bool parallel, Work work) {
  std::thread other;
  if (parallel) {
    try {
      other = std::thread(work, 0);
    } catch (const std::system_error&) {
      // No second thread to be had: both halves run here.
    }
  }
  if (!other.joinable()) work(0);
  work(1);
  if (other.joinable()) other.join();
}

// SortByKey on two cores: each half of the positions sorted alone, then merged, the first half
// first among equal keys, which keeps equal keys in position order.
void SortByKeyOnTwoCores(std::vector<Item>& items, bool parallel) {
  if (!parallel) return SortByKey(items);
  const auto middle = items.begin() + static_cast<std::ptrdiff_t>(items.size() / 2);
  std::vector<Item> halves[2] = {std::vector<Item>(items.begin(), middle),
                                 std::vector<Item>(middle, items.end())};
  OnTwoCores(true, [&](int h) { SortByKey(halves[h]); });
  std::merge(
      halves[0].begin(), halves[0].end(), halves[1].begin(), halves[1].end(), items.begin(),
      [](const Item& a, const Item& b) { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); });
}

}  // namespace

std::vector<std::uint32_t> TwoLevelSortOrder(const std::vector<SortKey>& keys) {
  const std::size_t n = keys.size();
  if (n == 0) return {};
  const std::size_t g = RunLength(n);
  const std::size_t runs = (n + g - 1) / g;

  // One sort by (key, position) serves both the runs and the merge.
  std::vector<Item> sorted(n);
  for (std::size_t i = 0; i < n; ++i) {
    sorted[i] = {static_cast<std::uint64_t>(keys[i] >> 64), static_cast<std::uint64_t>(keys[i]),
                 static_cast<std::uint32_t>(i)};
  }
  const bool parallel = n >= kParallelFrom;
  SortByKeyOnTwoCores(sorted, parallel);

  // Each run's items in key order: a stable distribution of the sorted items by run.
  std::vector<std::uint32_t> runStart(runs + 1, 0);
  for (const Item& it : sorted) ++runStart[it.index / g + 1];
  for (std::size_t r = 0; r < runs; ++r) runStart[r + 1] += runStart[r];
  std::vector<Item> byRun(n);
  {
    std::vector<std::uint32_t> fill(runStart.begin(), runStart.end() - 1);
    for (const Item& it : sorted) byRun[fill[it.index / g]++] = it;
  }
  // The runs are independent: each core places half of them.
  std::vector<std::uint32_t> place(n);
  OnTwoCores(parallel, [&](int half) {
    ArrivalCounter smaller(g);
    std::vector<std::uint32_t> group;
    for (std::size_t r = half ? runs / 2 : 0; r < (half ? runs : runs / 2); ++r) {
      const std::size_t begin = r * g;
      PlaceRun(byRun.data() + runStart[r], runStart[r + 1] - runStart[r], begin,
               std::min(g, n - begin), smaller, group, place);
    }
  });

  // The merge: equal keys run by run (already so in `sorted`), each run's share in slot order.
  std::vector<std::uint32_t> order(n);
  for (std::size_t i = 0; i < n;) {
    std::size_t e = i;
    const std::size_t run = sorted[i].index / g;
    while (e < n && sorted[e].SameKey(sorted[i]) && sorted[e].index / g == run) ++e;
    for (std::size_t j = i; j < e; ++j) order[i + place[sorted[j].index]] = sorted[j].index;
    i = e;
  }
  return order;
}

}  // namespace pomaret
