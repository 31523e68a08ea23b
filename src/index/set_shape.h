// Whether eight opened files can be one index set: each a whole number of its records, the order
// indexes and the office addresses as many as the entries say, the municipalities as many as the
// entries and prefectures point to. Cut or mismatched files would otherwise be read past their end,
// or answer with records of another set.
#pragma once

#include <string>

namespace pomaret {

class IndexReaders;

// The text naming the first file found at fault; empty when the set holds together. Reads at most
// the last record of a few files; leaves every group's current record and position as they were.
std::string SetShapeProblem(IndexReaders& readers);

}  // namespace pomaret
