/*
 * Builds name and reading sieves for the municipality records in one walk, noting whether record
 * numbers run 1, 2, 3 in file order.
 */
#include "lookup/index_municipalities.h"

#include "index/record_reading.h"

namespace pomaret {

IndexMunicipalities::IndexMunicipalities(IndexReaders& readers) {
  auto& cities = readers.SichosonReader;
  if (!cities.Stream || cities.RecLen <= 0 || cities.FileSize % cities.RecLen != 0) return;
  sieves_.reserve(static_cast<std::size_t>(cities.FileSize / cities.RecLen));
  bool numbered = true;
  const bool whole = ForEachRecord(cities, [&](const Sichoson_Rec& r) {
    // The first record must carry number 1, the next 2, and so on.
    numbered = numbered && r.RecNo.Get() == sieves_.size() + 1;
    sieves_.push_back({BytePairs::Of(r.SichosonMei.View()), BytePairs::Of(r.SichosonKana.View())});
  });
  usable_ = whole && numbered && !sieves_.empty();
}

}  // namespace pomaret
