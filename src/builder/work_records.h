// The work records of a run, kept in memory beside work.uda: the phases after the reading take
// them from here instead of reading the file back once each. A record is packed with each text by
// its length, about a third of its 167 bytes in the file, so the whole published data stays well
// within the build's memory budget.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "index/record_formats.h"

namespace pomaret {

// One work record as the later phases read it: the fields of Work_Rec, each text as it stands in
// the record (already cut to its field), viewed in place.
struct WorkEntry {
  U32Le KobetuNo;
  U32Le SichosonNo;
  std::uint8_t JigyosyoFlag;
  std::string_view SichosonCode;
  std::string_view YubinBango;
  std::string_view KobetuKana;
  std::string_view KobetuMeiKey;
  std::string_view KobetuMei;
  std::string_view Zyusyo;
};

// The record of work.uda that `e` stands for.
Work_Rec WorkRecordOf(const WorkEntry& e);
// The record of kobetu.uda that `e` makes.
Kobetu_Rec KobetuRecordOf(const WorkEntry& e);

class WorkRecords {
 public:
  // Each text is kept cut to its field in work.uda, as the record there holds it.
  void Add(const WorkEntry& e);
  void Add(const Work_Rec& w);
  // The number of records added: N of the later phases.
  std::uint64_t size() const { return count_; }

  // Passes every record, in the order added, to `use`; the views live until the next record.
  template <typename Use>
  void ForEach(Use use) const {
    WorkEntry e;
    for (const Block& block : blocks_) {
      for (const char* p = block.bytes.get(); p != block.bytes.get() + block.used;) {
        p = Unpack(p, e);
        use(static_cast<const WorkEntry&>(e));
      }
    }
  }

 private:
  static const char* Unpack(const char* p, WorkEntry& e);

  // Filled one after the other; a record never spans two blocks, so no block is ever moved.
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t used = 0;
  };
  std::vector<Block> blocks_;
  std::uint64_t count_ = 0;
};

}  // namespace pomaret
