// The published postal data for integration tests: found in ../shared/data (or $POMARET_DATA)
// and unzipped into a test's directory. Tests skip, saying so, when it is absent.
#pragma once

#include <string>

namespace pomaret::test {

// The folder holding ken_all.zip and jigyosyo.zip; empty when absent.
std::string RealDataDir();
// Unzips both archives into `dir`; false (with `why` set) when that cannot be done.
bool UnzipRealData(const std::string& dir, std::string& why);

}  // namespace pomaret::test
