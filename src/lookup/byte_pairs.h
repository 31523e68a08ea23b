// A sieve for the byte-wise substring test over many short names: each name keeps the set of
// adjacent byte pairs it holds, hashed into 128 bits. A text can lie in a name only when every
// pair of the text is in the name's set, so the one test of two words skips nearly every name a
// query cannot match, and the names left are tested as before.
#pragma once

#include <cstdint>
#include <string_view>

namespace pomaret {

class BytePairs {
 public:
  static BytePairs Of(std::string_view text) {
    BytePairs set;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
      const std::uint32_t pair =
          static_cast<unsigned char>(text[i]) << 8 | static_cast<unsigned char>(text[i + 1]);
      // The top seven bits of a multiplicative hash: neighbouring codes land far apart.
      const std::uint32_t bit = (pair * 0x9E3779B1u) >> 25;
      set.bits_[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    }
    return set;
  }

  // False when a text with the pairs `part` cannot lie in a text with these pairs; true says only
  // that it may. A text shorter than two bytes has no pairs and may lie in any.
  bool MayHold(const BytePairs& part) const {
    return (part.bits_[0] & ~bits_[0]) == 0 && (part.bits_[1] & ~bits_[1]) == 0;
  }

 private:
  std::uint64_t bits_[2] = {0, 0};
};

}  // namespace pomaret
