#include "update/archive_library.h"

#include <mutex>

#include "update/shared_library.h"

namespace pomaret {

const ArchiveLibrary* LoadArchive(std::string& why) {
  static ArchiveLibrary api{};
  static std::string failure;
  static bool loaded = false;
  static std::once_flag once;
  std::call_once(once, [] {
    // The soname of the ABI that the development package's headers describe.
    void* library = LoadSharedLibrary("libarchive.so.13", failure);
    if (!library) return;
    loaded = Bind(library, "archive_read_new", api.read_new) &&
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
    if (!loaded) failure = "libarchive.so.13: a function is missing";
  });
  why = failure;
  return loaded ? &api : nullptr;
}

}  // namespace pomaret
