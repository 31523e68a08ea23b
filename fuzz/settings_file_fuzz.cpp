// The settings file as the window and pomaret-cli read it: the user may edit it by hand, another
// program may write it, a crash may cut it. The input is the file's bytes. Reading must never
// fail on them; a value set and saved must read back as set, with every other value unchanged;
// and any text stored as a value must come back as it was.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "settings/settings_file.h"

using namespace pomaret;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string& Folder() {
  static std::string folder;
  return folder;
}

const std::string& Path() {
  static const std::string path = [] {
    char dir[] = "/tmp/pomaret-settings-fuzz-XXXXXX";
    Check(mkdtemp(dir) != nullptr);
    Folder() = dir;
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    return Folder() + "/Tolvane.ini";
  }();
  return path;
}

constexpr const char* kNames[] = {"CurrentDir", "FormLeft", "KenAllUrl", "Todoufuken", "NoCopy"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(Path(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  SettingsFile file;
  Check(file.Load(Path()));

  // The input's first line, whatever it holds, as a value.
  const std::string value(bytes.substr(0, bytes.find('\n')));
  Check(UnescapedValue(EscapedValue(value)) == value);

  std::optional<std::string> before[std::size(kNames)];
  for (std::size_t i = 0; i < std::size(kNames); ++i) before[i] = file.Find(kNames[i]);
  file.Set(kNames[size % std::size(kNames)], value);
  Check(file.Save(Path()));
  SettingsFile again;
  Check(again.Load(Path()));
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    Check(again.Find(kNames[i]) == (i == size % std::size(kNames) ? value : before[i]));
  }
  return 0;
}
