// The municipality records of an open set as sieves of their names and readings (byte_pairs.h),
// read once, so that a search by municipality reads the few records that may hold its part
// instead of every record of the file.
#pragma once

#include <cstdint>
#include <vector>

#include "index/index_readers.h"
#include "lookup/byte_pairs.h"

namespace pomaret {

class IndexMunicipalities {
 public:
  // Reads the municipality file of `readers` without moving its reader.
  explicit IndexMunicipalities(IndexReaders& readers);

  // True when every record was read whole and stands at its own number, so that reading only some
  // of them by number gives what a walk over all of them gives. A damaged file is walked, which
  // reports the damage where it lies.
  bool Usable() const { return usable_; }
  std::uint32_t Count() const { return static_cast<std::uint32_t>(sieves_.size()); }
  // Whether municipality `number` (1 to Count) may hold `part` in its name, or in its reading.
  bool MayHold(std::uint32_t number, const BytePairs& part, bool reading) const {
    const Sieves& s = sieves_[number - 1];
    return (reading ? s.reading : s.name).MayHold(part);
  }

 private:
  struct Sieves {
    BytePairs name, reading;
  };
  std::vector<Sieves> sieves_;
  bool usable_ = false;
};

}  // namespace pomaret
