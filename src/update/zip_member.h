// One CSV member of a published zip archive, read as a stream without unpacking it to disk.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "platform/file_stream.h"

namespace pomaret {

// Ten times the largest file Japan Post has published (KEN_ALL.CSV, 12,371,402 bytes): a member
// that claims more is taken for a zip bomb, not for postal data.
inline constexpr std::int64_t kMaxMemberBytes = 10 * std::int64_t{12'371'402};

// NoLibrary: libarchive, which reads the archives, cannot be loaded (a broken installation).
enum class ZipError { None, CannotOpen, NotZip, NoMember, TooLarge, Damaged, NoLibrary };

// What a file that is no zip archive is instead, as its first bytes tell: "gzip", "tar", "HTML",
// ...; empty when they tell nothing.
std::string ForeignFileKind(const std::string& path);

// Opens the member of `archivePath` whose name equals `member` ignoring ASCII case. The stream
// reads forward only; a read fails when the member is cut short, longer than it claims or fails
// its checksum. nullptr (with `error` set) when the archive or the member cannot be used.
// `modified`, when given, receives the member's date.
std::unique_ptr<TFileStream> OpenZipMember(const std::string& archivePath,
                                           const std::string& member, ZipError* error = nullptr,
                                           std::time_t* modified = nullptr);

// Copies the member to `destPath` (created or truncated), dated as the member is, as unpacking
// would date it, and flushes it to disk, stopping early
// when `cancelled` says so. `error` Damaged also covers a failed read; a failed write leaves
// `writeFailed` set. The caller removes `destPath` on failure.
bool ExtractZipMember(const std::string& archivePath, const std::string& member,
                      const std::string& destPath, const std::function<bool()>& cancelled,
                      ZipError& error, bool& writeFailed);

}  // namespace pomaret
