// The values the window restores at start, read from the settings key into plain values. Kept free
// of Qt so that the rules for damaged values are tested and fuzzed without a display.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/registry.h"
#include "settings/settings_values.h"

namespace pomaret {

struct StartupSettings {
  // Absent when the stored text is not a decimal integer that fits an int.
  std::optional<int> width, height, left, top;
  bool saisyoka = true;
  std::string todoufuken;
  std::string sichoson;
  // In the order of setting::kReservationNames.
  std::array<bool, setting::kReservationNames.size()> reservation{};
  // Notes left out of the addresses handed on; on unless stored as "0".
  bool chukiNozoku = true;
};

// A whole decimal integer (an optional '-', digits, nothing else), or nothing.
std::optional<int> ParseSettingsInt(std::string_view text);
// Only exactly "0" turns a mark off; any other text, also an empty or missing value, turns it on.
inline bool SettingsMark(std::string_view text) { return text != setting::kMarkOff; }
// The text a mark is stored as.
inline const char* SettingsMarkText(bool on) { return on ? setting::kMarkOn : setting::kMarkOff; }

// Expects the settings key open; reads every value the start restores, in the order the start
// reads them. A value that is absent or of another kind reads as empty text.
StartupSettings ReadStartupSettings(TRegistry& reg);

}  // namespace pomaret
