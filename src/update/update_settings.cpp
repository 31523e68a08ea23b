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

std::string ReadIniValue(const std::string& path, const std::string& name) {
  std::ifstream in(path);
  std::string line;
  std::string found;
  // The window's settings store keeps its plain values in the [General] section.
  bool general = false;
  while (std::getline(in, line)) {
    line = Trimmed(line);
    if (!line.empty() && line.front() == '[') {
      general = line == "[General]";
      continue;
    }
    const auto eq = line.find('=');
    if (!general || eq == std::string::npos || Trimmed(line.substr(0, eq)) != name) continue;
    found = Trimmed(line.substr(eq + 1));
    if (found.size() >= 2 && found.front() == '"' && found.back() == '"') {
      found = found.substr(1, found.size() - 2);
    }
  }
  return found;
}

UpdateUrls ReadUpdateUrlsFromIni(const std::string& path) {
  UpdateUrls urls;
  Take(urls.kenAll, ReadIniValue(path, setting::kKenAllUrl));
  Take(urls.jigyosyo, ReadIniValue(path, setting::kJigyosyoUrl));
  return urls;
}

std::string SettingsFilePath() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    return std::string(xdg) + "/Orvelle/Tolvane.ini";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::string(home) + "/.config/Orvelle/Tolvane.ini";
  }
  return {};
}

UpdateUrls ReadUpdateUrlsFromSettingsFile() {
  const std::string path = SettingsFilePath();
  return path.empty() ? UpdateUrls{} : ReadUpdateUrlsFromIni(path);
}

}  // namespace pomaret
