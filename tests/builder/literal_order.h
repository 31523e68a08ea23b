// The two-level sort exactly as described: insertion runs of floor(sqrt(N)), merged by scanning
// the run heads with the lowest run winning ties. Slow; the reference the fast order is held to.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "builder/order_index.h"

namespace pomaret {

inline std::vector<std::uint32_t> LiteralOrder(const std::vector<SortKey>& keys) {
  const std::size_t n = keys.size();
  std::size_t g = 1;
  while ((g + 1) * (g + 1) <= n) ++g;
  const std::size_t r = (n + g - 1) / g;
  std::vector<std::vector<std::uint32_t>> runs(r);
  for (std::size_t i = 0; i < n; ++i) {
    auto& run = runs[i / g];
    std::uint32_t carried = static_cast<std::uint32_t>(i);
    for (auto& slot : run) {
      if (keys[slot] > keys[carried]) std::swap(slot, carried);
    }
    run.push_back(carried);
  }
  std::vector<std::size_t> cursor(r, 0);
  std::vector<std::uint32_t> out;
  for (;;) {
    int best = -1;
    for (std::size_t k = 0; k < r; ++k) {
      if (cursor[k] < runs[k].size() &&
          (best < 0 || keys[runs[k][cursor[k]]] < keys[runs[best][cursor[best]]])) {
        best = static_cast<int>(k);
      }
    }
    if (best < 0) return out;
    out.push_back(runs[best][cursor[best]++]);
  }
}

}  // namespace pomaret
