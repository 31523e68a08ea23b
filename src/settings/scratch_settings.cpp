/*
 * Seeds an in-memory store with the settings key, plus CurrentDir when a directory is given.
 */
#include "settings/scratch_settings.h"

#include "settings/settings_values.h"

namespace pomaret {

ScratchRegistryFactory::ScratchRegistryFactory(const std::string& currentDir) {
  MemoryRegistry reg(store_);
  reg.OpenKey(kSettingsKey, true);
  if (!currentDir.empty()) reg.WriteString(setting::kCurrentDir, currentDir);
}

}  // namespace pomaret
