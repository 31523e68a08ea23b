// The set's whole text (index/zenbun_file.h), gathered line by line while the input is read and
// written once the entries are known. A town area that the data spreads over several lines of one
// code (a long note) becomes one row, which each of its entries names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "builder/csv_split.h"
#include "builder/work_records.h"
#include "index/zenbun_file.h"
#include "platform/file_stream.h"

namespace pomaret {

class ZenbunWriter {
 public:
  // The line of entry `entry`, split: a town area's (ken_all.csv) or an office's (jigyosyo.csv).
  // Entries come in order, from 1. False when the texts would pass what the file can address.
  bool AddTownArea(std::uint32_t entry, const SplitLine& line);
  bool AddOffice(std::uint32_t entry, const SplitLine& line);
  // Writes the file for `entries`, the run's work records, whose sums it takes; false on a failed
  // write or when the records are not the entries added.
  bool Write(TFileStream& out, const WorkRecords& entries);

 private:
  // The lines a note holds at most; a bracket left open by damaged input ends there.
  static constexpr std::size_t kRowLinesMax = 16;
  // A record for entry `entry` of municipality `code`, its texts still to come; false when the
  // entries do not come in order.
  bool AddEntry(std::uint32_t entry, std::string_view code);
  // Gives the town-area row being gathered its texts.
  void EndRow();
  Zenbun_Text AddText(std::string_view text);

  std::vector<Zenbun_Rec> recs_;
  std::string text_;
  bool failed_ = false;
  // The town-area row being gathered: from recs_[rowFirst_] to the last record.
  bool rowOpen_ = false;
  std::size_t rowFirst_ = 0;
  std::size_t rowLines_ = 0;
  std::string rowTown_, rowKana_, rowPostal_, rowCity_;
  // Brackets the row's name (full-width) and reading (half-width) have opened and not closed.
  int openNotes_ = 0;
  int openKana_ = 0;
};

}  // namespace pomaret
