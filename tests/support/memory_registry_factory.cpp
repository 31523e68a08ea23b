/*
 * Reads one named value from the settings key through a fresh registry over the shared store;
 * empty when that key cannot be opened.
 */
#include "support/memory_registry_factory.h"

namespace pomaret::test {

std::string MemoryRegistryFactory::Value(const std::string& name) {
  MemoryRegistry reg(store);
  std::string v;
  if (reg.OpenKeyReadOnly(kSettingsKey)) reg.ReadString(name, v);
  return v;
}

}  // namespace pomaret::test
