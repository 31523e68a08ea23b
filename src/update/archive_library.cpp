/*
 * Binds the libarchive functions the zip reader calls, loading the library through LoadOnce on
 * first use and naming the reason in `why` when it cannot.
 */
#include "update/archive_library.h"

#include "update/shared_library.h"

namespace pomaret {

const ArchiveLibrary* LoadArchive(std::string& why) {
  // The soname of the ABI that the development package's headers describe.
  return LoadOnce<ArchiveLibrary>("libarchive.so.13", why, [](void* library, ArchiveLibrary& api) {
    // The && chain stops at the first symbol that cannot be bound, so the binder returns false
    // when any of these twelve functions is missing; a library lacking one is never handed out
    // half-bound.
    return Bind(library, "archive_read_new", api.read_new) &&
           Bind(library, "archive_read_support_format_zip", api.read_support_format_zip) &&
           Bind(library, "archive_read_support_filter_none", api.read_support_filter_none) &&
           Bind(library, "archive_read_open_filename", api.read_open_filename) &&
           Bind(library, "archive_read_next_header", api.read_next_header) &&
           Bind(library, "archive_read_data", api.read_data) &&
           Bind(library, "archive_read_free", api.read_free) &&
           Bind(library, "archive_entry_filetype", api.entry_filetype) &&
           Bind(library, "archive_entry_pathname", api.entry_pathname) &&
           Bind(library, "archive_entry_size", api.entry_size) &&
           Bind(library, "archive_entry_size_is_set", api.entry_size_is_set) &&
           Bind(library, "archive_entry_mtime", api.entry_mtime);
  });
}

}  // namespace pomaret
