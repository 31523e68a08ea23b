// Settings values as the start reads them: the input is split at line feeds into the values of
// the settings key in table order, any of which may be missing, damaged or of another kind.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/startup_settings.h"

using namespace pomaret;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

constexpr const char* kNames[] = {"FormWidth",      "FormHeight", "FormLeft",  "FormTop",
                                  "Saisyoka",       "Todoufuken", "Sichoson",  "JyusyCopy",
                                  "YubinBangoCopy", "AllCopy",    "KigouCopy", "KigouJyusyoCopy",
                                  "NoCopy"};

bool IsDecimal(std::string_view s) {
  if (!s.empty() && s[0] == '-') s.remove_prefix(1);
  if (s.empty()) return false;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  MemoryRegistryStore store;
  MemoryRegistry reg(store);
  reg.OpenKey(kSettingsKey, true);
  std::string values[std::size(kNames)];
  for (std::size_t i = 0; i < std::size(kNames) && !input.empty(); ++i) {
    const std::size_t end = input.find('\n');
    values[i] = std::string(input.substr(0, end));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    // A value that starts with a tab stays away: a value the key lacks.
    if (values[i].empty() || values[i][0] != '\t')
      reg.WriteString(kNames[i], values[i]);
    else
      values[i].clear();
  }

  const StartupSettings s = ReadStartupSettings(reg);
  const std::optional<int>* numbers[] = {&s.width, &s.height, &s.left, &s.top};
  for (int i = 0; i < 4; ++i) {
    // Every whole decimal integer that fits an int is taken, with leading zeros; nothing else.
    errno = 0;
    const long long wide = std::strtoll(values[i].c_str(), nullptr, 10);
    const bool fits = IsDecimal(values[i]) && errno == 0 && wide >= INT_MIN && wide <= INT_MAX;
    Check(numbers[i]->has_value() == fits);
    if (fits) Check(**numbers[i] == wide);
  }
  Check(s.saisyoka == (values[4] != "0"));
  Check(s.todoufuken == values[5] && s.sichoson == values[6]);
  for (std::size_t i = 0; i < setting::kReservationNames.size(); ++i) {
    Check(s.reservation[i] == (values[7 + i] != "0"));
  }
  return 0;
}
