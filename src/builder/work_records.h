// The work records of a run, kept in memory beside work.uda: the phases after the reading take
// them from here instead of reading the file back once each. A record is packed with each text by
// its length, about a third of its 167 bytes in the file, so the whole published data stays well
// within the build's memory budget.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "index/record_formats.h"

namespace pomaret {

class WorkRecords {
 public:
  void Add(const Work_Rec& w);
  // The number of records added: N of the later phases.
  std::uint64_t size() const { return count_; }

  // Passes every record, in the order added, to `use`; each comes out as it went in, every byte
  // after a text zero.
  template <typename Use>
  void ForEach(Use use) const {
    Work_Rec w = ZeroRecord<Work_Rec>();
    for (const std::string& block : blocks_) {
      for (const char* p = block.data(); p != block.data() + block.size();) {
        p = Unpack(p, w);
        use(static_cast<const Work_Rec&>(w));
      }
    }
  }

 private:
  static const char* Unpack(const char* p, Work_Rec& w);

  // Filled one after the other; a record never spans two blocks, so no block is ever moved.
  std::vector<std::string> blocks_;
  std::uint64_t count_ = 0;
};

}  // namespace pomaret
