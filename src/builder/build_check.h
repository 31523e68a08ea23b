// What a run checks of its input before its set may replace the folder's: that the input was not
// larger than any published file could be (checked line by line, before a record is kept), and
// that what was read looks like postal data (checked once the reading is over).
#pragma once

#include <bitset>
#include <cstdint>
#include <string>

#include "builder/csv_split.h"

namespace pomaret {

// Several times the published files (KEN_ALL.CSV about 124,000 lines, JIGYOSYO.CSV about 22,000;
// neither has an empty line): more is no postal data, and would only fill the disk.
inline constexpr std::uint64_t kMaxInputLines = 1'000'000;
inline constexpr std::uint64_t kMaxEmptyLines = 10'000;

struct BuildCheck {
  bool enabled = true;                    // off: any input that reads builds a set (--force)
  std::uint64_t minTownAreas = 1;         // town-area lines at least
  double minReadableShare = 0.5;          // of them, with a municipality code and a postal code
  bool allPrefectures = false;            // every prefecture code from 01 to 47 among them
  double maxUnknownMunicipalities = 1.0;  // share of offices whose municipality has no town area
};

// A build from the folder's own files: town areas, and most of their lines readable.
inline BuildCheck FolderDataCheck() { return {}; }
// An update: the shape of what Japan Post publishes.
inline BuildCheck PublishedDataCheck() { return {true, 20'000, 0.99, true, 0.01}; }

// The counts of a run's reading that the check looks at.
class ReadTally {
 public:
  void CountTownArea(const SplitLine& line);
  void CountOffice(bool municipalityFound);

  // Empty when the counts pass `check`, else the reason, in code page 932.
  std::string Failure(const BuildCheck& check) const;

 private:
  std::uint64_t townAreas_ = 0;
  std::uint64_t readable_ = 0;
  std::bitset<48> prefectures_;
  std::uint64_t offices_ = 0;
  std::uint64_t unknownMunicipalities_ = 0;
};

}  // namespace pomaret
