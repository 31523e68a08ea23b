// A read-only TFileStream over a memory mapping of the file: each read still copies one record,
// but without a system call, which dominates record-at-a-time lookups.
#pragma once

#include <memory>
#include <string>

#include "platform/file_stream.h"

namespace pomaret {

// Opens `path` read-only; nullptr when it cannot be opened. The size is taken at opening; a file
// cut short in place while open makes the reads of its lost part fail (they do not crash). Files
// replaced by renaming or removed stay readable as they were.
std::unique_ptr<TFileStream> OpenReadMapped(const std::string& path);

}  // namespace pomaret
