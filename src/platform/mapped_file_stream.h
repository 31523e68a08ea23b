// A read-only TFileStream over a memory mapping of the file: each read still copies one record,
// but without a system call, which dominates record-at-a-time lookups.
#pragma once

#include <memory>
#include <string>

#include "platform/file_stream.h"

namespace pomaret {

// Opens `path` read-only; nullptr when it cannot be opened. The size is taken at opening, so the
// file must not shrink in place while open (files are replaced by renaming, which leaves an open
// file as it was).
std::unique_ptr<TFileStream> OpenReadMapped(const std::string& path);

}  // namespace pomaret
