/*
 * Reads the two download addresses from the settings key under the current user. Each default is
 * left in place when the key cannot be opened or a value is missing or empty. The settings-file
 * variant runs the same reading over a settings file wrapped as a registry factory.
 */
#include "update/update_settings.h"

#include "settings/settings_file_registry.h"

namespace pomaret {

namespace {

// An empty value keeps the default rather than clearing the address.
void Take(std::string& url, const std::string& value) {
  if (!value.empty()) url = value;
}

}  // namespace

UpdateUrls ReadUpdateUrls(RegistryFactory& registry) {
  UpdateUrls urls;
  std::unique_ptr<TRegistry> reg = registry.NewRegistry();
  reg->Root = RootKey::CurrentUser;
  if (reg->OpenKeyReadOnly(kSettingsKey)) {
    std::string value;
    if (reg->ReadString(kKenAllFile.urlSetting, value)) Take(urls.kenAll, value);
    if (reg->ReadString(kJigyosyoFile.urlSetting, value)) Take(urls.jigyosyo, value);
  }
  // Called whether or not the key opened.
  reg->CloseKey();
  return urls;
}

UpdateUrls ReadUpdateUrlsFromSettingsFile(const std::string& path) {
  SettingsFileRegistryFactory file(path, {});
  return ReadUpdateUrls(file);
}

}  // namespace pomaret
