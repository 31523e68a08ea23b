// The order of an order index: the two-level sort of the work records (runs of floor(sqrt(N))
// entries sorted by insertion, then merged run head by run head). Its order among equal keys is
// part of the file format, so it is reproduced exactly, but computed in O(N log N).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace pomaret {

// A sort key packed into one integer that orders as the byte-wise order of its parts: every text
// part padded with zero bytes to its capacity and followed by its length (a prefix then sorts
// first), numbers big-endian. All keys of one index have the same parts, hence the same width,
// at most kSortKeyBytes: a key is below 2^96, which keeps a sort item at 16 bytes.
using SortKey = unsigned __int128;
inline constexpr std::size_t kSortKeyBytes = 12;

class SortKeyPacker {
 public:
  SortKeyPacker& Text(std::string_view text, std::size_t capacity);
  SortKeyPacker& Number(std::uint32_t value);
  SortKey key() const;

 private:
  std::uint8_t bytes_[kSortKeyBytes] = {};
  std::size_t used_ = 0;
};

// Takes a packed key apart again, its parts read in the order they were packed: an index record
// is rebuilt from its key instead of being kept beside it while the index is sorted.
class SortKeyReader {
 public:
  explicit SortKeyReader(SortKey key);
  // The text as packed (cut to `capacity`); the view lives as long as the reader.
  std::string_view Text(std::size_t capacity);
  std::uint32_t Number();

 private:
  std::uint8_t bytes_[kSortKeyBytes];
  std::size_t used_ = 0;
};

// The positions (0-based, in input order) of the entries in the order that the insertion runs and
// the lowest-run-first merge write them. Every key must be below 2^96, as packed keys are.
std::vector<std::uint32_t> TwoLevelSortOrder(const std::vector<SortKey>& keys);

}  // namespace pomaret
