// The settings the window keeps: the settings file under the desktop's config folder, and the
// desktop's own folders as the shell folders the launchers go to.
#pragma once

#include <QString>

#include "settings/settings_file_registry.h"

namespace pomaret {

class SettingsRegistryFactory final : public SettingsFileRegistryFactory {
 public:
  // `configDir` empty: the desktop's config folder.
  explicit SettingsRegistryFactory(const QString& configDir = {});
};

}  // namespace pomaret
