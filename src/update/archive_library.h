// libarchive, loaded when the first zip archive is opened instead of when the program starts:
// linked in, it brings zlib and bzip2 (and, shared, libxml2 and ICU) into every
// `pomaret-cli find`, whose whole run is shorter than their loading.
#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <string>

namespace pomaret {

struct ArchiveLibrary {
  decltype(&::archive_read_new) read_new;
  decltype(&::archive_read_support_format_zip) read_support_format_zip;
  decltype(&::archive_read_support_filter_none) read_support_filter_none;
  decltype(&::archive_read_open_filename) read_open_filename;
  decltype(&::archive_read_next_header) read_next_header;
  decltype(&::archive_read_data) read_data;
  decltype(&::archive_read_free) read_free;
  decltype(&::archive_entry_filetype) entry_filetype;
  decltype(&::archive_entry_pathname) entry_pathname;
  decltype(&::archive_entry_size) entry_size;
  decltype(&::archive_entry_size_is_set) entry_size_is_set;
  decltype(&::archive_entry_mtime) entry_mtime;
};

// The loaded library, or null with `why` set when it cannot be loaded (the package depends on
// it, so this is a broken installation). Thread-safe; loads once.
const ArchiveLibrary* LoadArchive(std::string& why);

}  // namespace pomaret
