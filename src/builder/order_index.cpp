// Why the fast form gives the same order as the literal one: inserting an item x into a sorted run
// passes it over every slot not greater than x; from the first greater slot on, each group of
// equal keys after x hands its first item to the end of the group. So the members of one key
// group in one run keep their arrival order, except that every later arrival of a smaller key
// rotates the group by one. Counting those arrivals (a Fenwick tree over arrival times) gives each
// item's final slot without moving anything; the merge then emits equal keys run by run, in slot
// order, which one sort by (key, run, slot) reproduces.
#include "builder/order_index.h"

#include <algorithm>
#include <cmath>

namespace pomaret {

SortKeyPacker& SortKeyPacker::Text(std::string_view text, std::size_t capacity) {
  const std::size_t n = std::min(text.size(), capacity);
  for (std::size_t i = 0; i < capacity; ++i) {
    key_ = key_ << 8 | (i < n ? static_cast<unsigned char>(text[i]) : 0u);
  }
  key_ = key_ << 8 | n;
  return *this;
}

SortKeyPacker& SortKeyPacker::Number(std::uint32_t value) {
  key_ = key_ << 32 | value;
  return *this;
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

struct Arrival {
  SortKey key;
  std::uint32_t time;
};

// Final slot of every item of one run, written to slot[begin + time].
void PlaceRun(const std::vector<SortKey>& keys, std::size_t begin, std::size_t len,
              std::vector<std::uint32_t>& slot) {
  std::vector<Arrival> items(len);
  for (std::size_t t = 0; t < len; ++t) items[t] = {keys[begin + t], static_cast<std::uint32_t>(t)};
  std::sort(items.begin(), items.end(), [](const Arrival& a, const Arrival& b) {
    return a.key != b.key ? a.key < b.key : a.time < b.time;
  });
  ArrivalCounter smaller(len);
  std::vector<std::uint32_t> group;
  std::uint32_t next = 0;
  for (std::size_t g = 0; g < len;) {
    std::size_t e = g;
    while (e < len && items[e].key == items[g].key) ++e;
    group.clear();
    for (std::size_t j = g; j < e; ++j) {
      group.push_back(items[j].time);
      const std::size_t until = j + 1 < e ? items[j + 1].time : len;
      const std::uint32_t turns = smaller.Before(until) - smaller.Before(items[j].time + 1);
      const std::size_t shift = turns % group.size();
      if (shift) std::rotate(group.begin(), group.begin() + static_cast<std::ptrdiff_t>(shift), group.end());
    }
    for (std::uint32_t t : group) slot[begin + t] = next++;
    for (std::size_t j = g; j < e; ++j) smaller.Add(items[j].time);
    g = e;
  }
}

}  // namespace

std::vector<std::uint32_t> TwoLevelSortOrder(const std::vector<SortKey>& keys) {
  const std::size_t n = keys.size();
  if (n == 0) return {};
  const std::size_t g = RunLength(n);
  std::vector<std::uint32_t> slot(n);
  for (std::size_t begin = 0; begin < n; begin += g) PlaceRun(keys, begin, std::min(g, n - begin), slot);

  struct Placed {
    SortKey key;
    std::uint32_t runSlot;  // run * G + slot: unique, and orders runs before slots
    std::uint32_t index;
  };
  std::vector<Placed> placed(n);
  for (std::size_t i = 0; i < n; ++i) {
    placed[i] = {keys[i], static_cast<std::uint32_t>(i / g * g + slot[i]), static_cast<std::uint32_t>(i)};
  }
  std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return a.key != b.key ? a.key < b.key : a.runSlot < b.runSlot;
  });
  std::vector<std::uint32_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = placed[i].index;
  return order;
}

}  // namespace pomaret
