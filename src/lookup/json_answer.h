// The answer of one refresh as one JSON object: the message, the data rows and the query parts
// the grid ended with. Texts are converted to UTF-8.
#pragma once

#include <iosfwd>

namespace pomaret {

class TYubinGrid;

// Writes {"message": ..., "rows": [[5 cells], ...], "query": {...}} and a line end.
void WriteJsonAnswer(std::ostream& out, const TYubinGrid& grid);

}  // namespace pomaret
