// A registry factory over an in-memory store that a test can look into.
#pragma once

#include <memory>
#include <string>

#include "platform/registry.h"

namespace pomaret::test {

// A registry factory over a store the test can look into.
class MemoryRegistryFactory : public RegistryFactory {
 public:
  std::unique_ptr<TRegistry> NewRegistry() override {
    return std::make_unique<MemoryRegistry>(store);
  }
  // The settings key with its values, as a first start leaves it.
  void CreateSettingsKey() { MemoryRegistry(store).OpenKey(kSettingsKey, true); }
  std::string Value(const std::string& name);

  MemoryRegistryStore store;
};

}  // namespace pomaret::test
