// Where the update downloads from: Japan Post's published addresses unless the settings file
// names mirrors under its KenAllUrl and JigyosyoUrl values.
#pragma once

#include <string>

#include "platform/registry.h"
#include "settings/settings_values.h"

namespace pomaret {

struct UpdateUrls {
  std::string kenAll = setting::kKenAllUrlDefault;
  std::string jigyosyo = setting::kJigyosyoUrlDefault;
};

// The addresses from the settings key, each falling back to its default when absent or empty.
UpdateUrls ReadUpdateUrls(RegistryFactory& registry);

// The window's settings file ($XDG_CONFIG_HOME, else ~/.config, then Orvelle/Tolvane.ini); empty
// when neither folder is known.
std::string SettingsFilePath();
// A plain value of the settings file at `path`, as the window stores it; empty when absent.
std::string ReadIniValue(const std::string& path, const std::string& name);

// The same from the window's settings file read as text ($XDG_CONFIG_HOME, else ~/.config, then
// Orvelle/Tolvane.ini), for the command line, which links no settings backend of its own.
UpdateUrls ReadUpdateUrlsFromSettingsFile();
// `path` as that settings file; defaults when it cannot be read.
UpdateUrls ReadUpdateUrlsFromIni(const std::string& path);

}  // namespace pomaret
