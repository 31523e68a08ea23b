// Where the update downloads from: Japan Post's published addresses unless the settings file
// names mirrors under its KenAllUrl and JigyosyoUrl values.
#pragma once

#include <string>

#include "index/published_files.h"
#include "platform/registry.h"
#include "settings/settings_file.h"

namespace pomaret {

struct UpdateUrls {
  std::string kenAll = kKenAllFile.urlDefault;
  std::string jigyosyo = kJigyosyoFile.urlDefault;
};

// The addresses from the settings key, each falling back to its default when absent or empty.
UpdateUrls ReadUpdateUrls(RegistryFactory& registry);

// The same from the window's settings file at `path`, for the command line, which keeps no
// settings key of its own; defaults when the file cannot be read.
UpdateUrls ReadUpdateUrlsFromSettingsFile(const std::string& path = SettingsFilePath());

}  // namespace pomaret
