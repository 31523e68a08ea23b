#pragma once

#include <memory>
#include <string>

#include "platform/registry.h"

namespace pomaret {

// Settings that exist only for one run, in memory: the settings key exists, holding CurrentDir
// when a directory is given. The command line, benchmarks and fuzzing use it, so that the user's
// own settings are never read or written.
class ScratchRegistryFactory final : public RegistryFactory {
 public:
  explicit ScratchRegistryFactory(const std::string& currentDir = {});
  std::unique_ptr<TRegistry> NewRegistry() override {
    return std::make_unique<MemoryRegistry>(store_);
  }

 private:
  MemoryRegistryStore store_;
};

}  // namespace pomaret
