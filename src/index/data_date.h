// The date of the postal data an index set was built from. The builder records it in a small file
// beside the set, put in place with the set, so the eight index files stay exactly what the data
// makes of them.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace pomaret {

struct DataDate {
  int year = 0, month = 0, day = 0;
  auto operator<=>(const DataDate&) const = default;
};

// The local date of the time `t`; none when it cannot be told.
std::optional<DataDate> DateOf(std::time_t t);
// The local date on which the file at `path` was last changed; none when it cannot be told. The
// published files carry the date of the data in their archive, and unpacking keeps it.
std::optional<DataDate> FileDate(const std::string& path);

// The date file's text: "2026-05-29" and a line end; empty when the date is unknown.
std::string DataDateFileText(const std::optional<DataDate>& date);
// The date a date file's text holds; none when it holds no valid date.
std::optional<DataDate> ParseDataDateFileText(std::string_view text);

// The date recorded with the set in `dir` (while a build's renames are unfinished, the date of the
// set that build made); none for a set built without one. Read through `fs`, as the readers are.
std::optional<DataDate> ReadDataDate(const std::string& dir,
                                     FileSystem& fs = FileSystem::Default());

// "郵便番号データ 2026年5月29日", in code page 932.
std::string DataDateLine(const DataDate& date);

}  // namespace pomaret
