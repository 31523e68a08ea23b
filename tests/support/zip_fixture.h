// Small zip archives written for a test with libarchive, and the published archives' CSV names.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pomaret::test {

struct ZipMember {
  std::string name;
  std::string bytes;
};

// Writes a deflated zip archive holding `members` in order.
// `stored`: the members kept as they are, not deflated, so that a changed byte of the file is a
// changed byte of the member that only its checksum at the end tells.
void WriteZip(const std::string& path, const std::vector<ZipMember>& members, bool stored = false);

// A zip whose only member is `name`, `size` zero bytes: small packed, large unpacked.
void WriteZeroZip(const std::string& path, const std::string& name, std::size_t size);

}  // namespace pomaret::test
