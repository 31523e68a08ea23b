#include "update/update_settings.h"

#include <cstdlib>
#include <fstream>

namespace pomaret {

namespace {

void Take(std::string& url, const std::string& value) {
  if (!value.empty()) url = value;
}

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

UpdateUrls ReadUpdateUrls(RegistryFactory& registry) {
  UpdateUrls urls;
  std::unique_ptr<TRegistry> reg = registry.NewRegistry();
  reg->Root = RootKey::CurrentUser;
  if (reg->OpenKeyReadOnly(kSettingsKey)) {
    std::string value;
    if (reg->ReadString(setting::kKenAllUrl, value)) Take(urls.kenAll, value);
    if (reg->ReadString(setting::kJigyosyoUrl, value)) Take(urls.jigyosyo, value);
  }
  reg->CloseKey();
  return urls;
}

UpdateUrls ReadUpdateUrlsFromIni(const std::string& path) {
  UpdateUrls urls;
  std::ifstream in(path);
  std::string line;
  // The window's settings store keeps its plain values in the [General] section.
  bool general = false;
  while (std::getline(in, line)) {
    line = Trimmed(line);
    if (!line.empty() && line.front() == '[') {
      general = line == "[General]";
      continue;
    }
    const auto eq = line.find('=');
    if (!general || eq == std::string::npos) continue;
    const std::string name = Trimmed(line.substr(0, eq));
    std::string value = Trimmed(line.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    if (name == setting::kKenAllUrl) Take(urls.kenAll, value);
    if (name == setting::kJigyosyoUrl) Take(urls.jigyosyo, value);
  }
  return urls;
}

UpdateUrls ReadUpdateUrlsFromSettingsFile() {
  std::string base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.config";
  } else {
    return {};
  }
  return ReadUpdateUrlsFromIni(base + "/Orvelle/Tolvane.ini");
}

}  // namespace pomaret
