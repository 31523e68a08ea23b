// Where the update downloads from: Japan Post's published addresses unless the settings file
// names mirrors under the two values below.
#pragma once

#include <string>

#include "platform/registry.h"

namespace pomaret {

inline constexpr const char* kKenAllUrlValue = "KenAllUrl";
inline constexpr const char* kJigyosyoUrlValue = "JigyosyoUrl";
inline constexpr const char* kDefaultKenAllUrl =
    "https://www.post.japanpost.jp/zipcode/dl/kogaki/zip/ken_all.zip";
inline constexpr const char* kDefaultJigyosyoUrl =
    "https://www.post.japanpost.jp/zipcode/dl/jigyosyo/zip/jigyosyo.zip";

struct UpdateUrls {
  std::string kenAll = kDefaultKenAllUrl;
  std::string jigyosyo = kDefaultJigyosyoUrl;
};

// The addresses from the settings key, each falling back to its default when absent or empty.
UpdateUrls ReadUpdateUrls(RegistryFactory& registry);

// The same from the window's settings file read as text ($XDG_CONFIG_HOME, else ~/.config, then
// Orvelle/Tolvane.ini), for the command line, which links no settings backend of its own.
UpdateUrls ReadUpdateUrlsFromSettingsFile();
// `path` as that settings file; defaults when it cannot be read.
UpdateUrls ReadUpdateUrlsFromIni(const std::string& path);

}  // namespace pomaret
