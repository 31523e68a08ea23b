// A published archive as the update downloads it or the user drops it in the data folder: any
// bytes, opened as a zip and its KEN_ALL.CSV member read to the end. Nothing may crash, hang or
// read past the member's limit, and a stream is handed out only with no error.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "update/zip_member.h"

using namespace pomaret;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// One scratch file for the whole run, rewritten for each input and removed at the end.
std::string gArchivePath;

void RemoveArchive() { ::unlink(gArchivePath.c_str()); }

const std::string& ArchivePath() {
  if (gArchivePath.empty()) {
    char name[] = "/tmp/pomaret-zip-fuzz-XXXXXX";
    const int fd = ::mkstemp(name);
    Check(fd >= 0);
    ::close(fd);
    gArchivePath = name;
    std::atexit(RemoveArchive);
  }
  return gArchivePath;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = ArchivePath();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  Check(f != nullptr);
  Check(std::fwrite(data, 1, size, f) == size);
  Check(std::fclose(f) == 0);

  ZipError error = ZipError::None;
  std::time_t modified = 0;
  const auto stream = OpenZipMember(path, "ken_all.csv", &error, &modified);
  Check((stream != nullptr) == (error == ZipError::None));
  if (!stream) return 0;
  char buffer[4096];
  std::int64_t total = 0;
  while (stream->ReadExact(buffer, sizeof buffer)) {
    total += static_cast<std::int64_t>(sizeof buffer);
    Check(total <= kMaxMemberBytes);
  }
  return 0;
}
