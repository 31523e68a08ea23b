/*
 * Writes zip archives with libarchive for test fixtures, checking each step with gtest assertions.
 * WriteZip adds its members in order and can store them uncompressed. WriteZeroZip writes a single
 * zero-filled member in one-megabyte chunks, so a large unpacked size needs no buffer of that
 * size.
 */
#include "support/zip_fixture.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

namespace pomaret::test {

namespace {

// The entry's size is declared before its header is written, so feed must supply exactly size
// bytes after it.
template <typename Feed>
void Write(const std::string& path, const std::string& name, std::size_t size, Feed feed) {
  archive* a = archive_write_new();
  archive_write_set_format_zip(a);
  ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK) << path;
  archive_entry* e = archive_entry_new();
  archive_entry_set_pathname(e, name.c_str());
  archive_entry_set_filetype(e, AE_IFREG);
  archive_entry_set_perm(e, 0644);
  archive_entry_set_size(e, static_cast<la_int64_t>(size));
  ASSERT_EQ(archive_write_header(a, e), ARCHIVE_OK);
  feed(a);
  archive_entry_free(e);
  archive_write_close(a);
  archive_write_free(a);
}

}  // namespace

// A failing ASSERT returns only from this function, so a caller carries on after a failed write
// unless it checks for a fatal failure.
void WriteZip(const std::string& path, const std::vector<ZipMember>& members, bool stored) {
  archive* a = archive_write_new();
  archive_write_set_format_zip(a);
  if (stored) {
    ASSERT_EQ(archive_write_set_options(a, "zip:compression=store"), ARCHIVE_OK);
  }
  ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK) << path;
  for (const ZipMember& m : members) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, m.name.c_str());
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    archive_entry_set_size(e, static_cast<la_int64_t>(m.bytes.size()));
    ASSERT_EQ(archive_write_header(a, e), ARCHIVE_OK);
    ASSERT_EQ(archive_write_data(a, m.bytes.data(), m.bytes.size()),
              static_cast<la_ssize_t>(m.bytes.size()));
    archive_entry_free(e);
  }
  archive_write_close(a);
  archive_write_free(a);
}

void WriteZeroZip(const std::string& path, const std::string& name, std::size_t size) {
  Write(path, name, size, [size](archive* a) {
    const std::string chunk(1 << 20, '\0');
    // One chunk of 1 << 20 zeros is reused for every write. For example, a size of 2,500,000
    // writes 1,048,576 bytes twice and then 402,848 bytes.
    for (std::size_t left = size; left > 0;) {
      const std::size_t n = std::min(left, chunk.size());
      archive_write_data(a, chunk.data(), n);
      left -= n;
    }
  });
}

}  // namespace pomaret::test
