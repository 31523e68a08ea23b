/*
 * Reads one named member of a zip archive through the libarchive functions from LoadArchive and
 * presents it as a forward-only TFileStream whose size is the member's recorded size.
 * OpenZipMember walks the headers to the first regular file whose name matches ignoring ASCII
 * case, sorting each failure into a ZipError. It then hands the libarchive handle to the stream,
 * which frees it. ExtractZipMember copies that stream to a file in blocks while polling for
 * cancellation, then syncs the file and dates it with the member's time. ForeignFileKind names
 * what a file that is not a zip seems to be.
 */
#include "update/zip_member.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "update/archive_library.h"

namespace pomaret {

namespace {

// Compares byte by byte, folding only A to Z; both names must end at the same index, so a prefix
// does not match. Example: "ken_all.csv" equals "KEN_ALL.CSV", but "KEN_ALL" does not. A null name
// never matches.
bool EqualsIgnoringAsciiCase(const char* a, const std::string& b) {
  if (!a) return false;
  std::size_t i = 0;
  for (; a[i] && i < b.size(); ++i) {
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return !a[i] && i == b.size();
}

// Owns the libarchive handle, left at the member's data by OpenZipMember, and frees it on
// destruction. After one failed read, every later read fails as well.
class ZipMemberStream final : public TFileStream {
 public:
  ZipMemberStream(const ArchiveLibrary& api, archive* a, std::int64_t size)
      : TFileStream(-1), api_(api), archive_(a), size_(size) {}
  ~ZipMemberStream() override { api_.read_free(archive_); }

  // Only a seek that lands on the current position succeeds. Example: at position 100 of a
  // 500-byte member, Seek(0, Current), Seek(100, Beginning) and Seek(-400, End) all return 100,
  // while Seek(0, Beginning) returns -1.
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override {
    // Forward-only: staying where it is is the one move a stream of inflated bytes allows.
    const std::int64_t base = origin == SeekOrigin::Beginning ? 0
                              : origin == SeekOrigin::End     ? size_
                                                              : position_;
    return base + offset == position_ ? position_ : -1;
  }
  std::int64_t Size() const override { return size_; }
  bool WriteExact(const void*, std::size_t) override { return false; }
  bool Sync() override { return true; }

  bool ReadExact(void* buffer, std::size_t count) override {
    // A request past the recorded size fails without reading: with size 10 and position 8, asking
    // for 3 bytes fails.
    if (failed_ || static_cast<std::int64_t>(count) > size_ - position_) return Failed();
    auto* out = static_cast<char*>(buffer);
    for (std::size_t got = 0; got < count;) {
      const la_ssize_t n = api_.read_data(archive_, out + got, count - got);
      if (n <= 0) return Failed();  // 0: the member ended before the size it claims
      got += static_cast<std::size_t>(n);
      position_ += n;
    }
    // libarchive checks the member's CRC only on the read after its last byte: make that read
    // here, so that the last bytes are not handed over unchecked.
    if (position_ == size_) {
      char extra;
      // A non-zero answer means either bytes beyond the recorded size or an error such as a failed
      // checksum; both fail the read.
      if (api_.read_data(archive_, &extra, 1) != 0) return Failed();
    }
    return true;
  }

 private:
  bool Failed() {
    failed_ = true;
    return false;
  }

  const ArchiveLibrary& api_;
  archive* archive_;
  std::int64_t size_;
  bool failed_ = false;
};

}  // namespace

// Reads at most the first 512 bytes and tests them against a few fixed signatures in turn. The tar
// test needs at least 262 bytes because it compares five bytes from offset 257. A file whose first
// non-blank character is '<' is called HTML. An unreadable or empty file, or one matching nothing,
// gives an empty string.
std::string ForeignFileKind(const std::string& path) {
  std::int64_t size = 0;
  const int fd = OpenFileForReading(path, size);
  if (fd < 0) return {};
  char head[512] = {};
  const ssize_t n = ::read(fd, head, sizeof head);
  ::close(fd);
  if (n <= 0) return {};
  const std::string_view bytes(head, static_cast<std::size_t>(n));
  if (bytes.starts_with("\x1f\x8b")) return "gzip";
  if (bytes.starts_with("BZh")) return "bzip2";
  if (bytes.starts_with("\xfd"
                        "7zXZ"))
    return "xz";
  if (bytes.size() >= 262 && bytes.substr(257, 5) == "ustar") return "tar";
  const std::size_t first = bytes.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && bytes[first] == '<') return "HTML";
  return {};
}

// `err` refers to the caller's variable or to a local one, so every path sets it in the same way.
// The file is opened once only to tell CannotOpen apart; libarchive then opens it again by name,
// reading zip with no compression filter.
std::unique_ptr<TFileStream> OpenZipMember(const std::string& archivePath,
                                           const std::string& member, ZipError* error,
                                           std::time_t* modified) {
  ZipError local;
  ZipError& err = error ? *error : local;
  err = ZipError::None;
  std::int64_t fileSize = 0;
  // Told apart from a foreign file, since the message differs; libarchive opens its own.
  const int probe = OpenFileForReading(archivePath, fileSize);
  if (probe < 0) return err = ZipError::CannotOpen, nullptr;
  ::close(probe);

  std::string why;
  const ArchiveLibrary* api = LoadArchive(why);
  if (!api) return err = ZipError::NoLibrary, nullptr;
  archive* a = api->read_new();
  api->read_support_format_zip(a);
  api->read_support_filter_none(a);
  // Frees the handle on each failure after read_new; on success the handle passes to the stream
  // instead.
  auto fail = [&](ZipError e) {
    api->read_free(a);
    err = e;
    return std::unique_ptr<TFileStream>();
  };
  // The file was readable a moment before, so a failure here is taken to mean it is no zip. The 1
  // << 16 argument is the block size, 65,536 bytes.
  if (api->read_open_filename(a, archivePath.c_str(), 1 << 16) != ARCHIVE_OK) {
    return fail(ZipError::NotZip);
  }
  bool sawEntry = false;
  for (;;) {
    archive_entry* entry = nullptr;
    const int r = api->read_next_header(a, &entry);
    // Running out of entries without a match means the member is missing.
    if (r == ARCHIVE_EOF) return fail(ZipError::NoMember);
    if (r != ARCHIVE_OK && r != ARCHIVE_WARN) {
      // A bad header before any entry means the file is no zip at all; after one, the archive is
      // damaged or cut short.
      return fail(sawEntry ? ZipError::Damaged : ZipError::NotZip);
    }
    sawEntry = true;
    // Directories and other non-regular entries are skipped even when their name matches.
    if (api->entry_filetype(entry) != AE_IFREG ||
        !EqualsIgnoringAsciiCase(api->entry_pathname(entry), member)) {
      continue;
    }
    // The stream depends on a known size, so a member without a recorded size counts as damaged.
    if (!api->entry_size_is_set(entry)) return fail(ZipError::Damaged);
    const std::int64_t size = api->entry_size(entry);
    // The limit is 10 × 12,371,402 = 123,714,020 bytes; this test comes before the negative-size
    // test.
    if (size > kMaxMemberBytes) return fail(ZipError::TooLarge);
    if (size < 0) return fail(ZipError::Damaged);
    if (modified) *modified = api->entry_mtime(entry);
    return std::make_unique<ZipMemberStream>(*api, a, size);
  }
}

// On a cancel it returns false with `error` still None and `writeFailed` still false. The times
// are set only after the data is synced and the stream is closed, so no later write changes them.
bool ExtractZipMember(const std::string& archivePath, const std::string& member,
                      const std::string& destPath, const std::function<bool()>& cancelled,
                      ZipError& error, bool& writeFailed) {
  writeFailed = false;
  std::time_t modified = 0;
  std::unique_ptr<TFileStream> in = OpenZipMember(archivePath, member, &error, &modified);
  if (!in) return false;
  std::unique_ptr<TFileStream> out = TFileStream::Create(destPath);
  if (!out) return writeFailed = true, false;
  // A 64 KiB block, so each cancel poll waits for at most one block.
  std::vector<char> buffer(1 << 16);
  for (std::int64_t left = in->Size(); left > 0;) {
    if (cancelled && cancelled()) return false;
    // The last block is the remainder: a 150,000-byte member is copied as 65,536, 65,536, then
    // 18,928 bytes.
    const auto n = static_cast<std::size_t>(
        std::min<std::int64_t>(left, static_cast<std::int64_t>(buffer.size())));
    if (!in->ReadExact(buffer.data(), n)) return error = ZipError::Damaged, false;
    if (!out->WriteExact(buffer.data(), n)) return writeFailed = true, false;
    left -= static_cast<std::int64_t>(n);
  }
  if (!out->Sync()) return writeFailed = true, false;
  out.reset();
  // The date of the data is read from the file's date when the set is built from it.
  const struct timespec times[2] = {{modified, 0}, {modified, 0}};
  ::utimensat(AT_FDCWD, destPath.c_str(), times, 0);
  return true;
}

}  // namespace pomaret
