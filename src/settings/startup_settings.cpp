/*
 * Reads the values restored at start from a settings key the caller has already opened, into a
 * StartupSettings. Numbers go through ParseSettingsInt, marks go through SettingsMark, and the two
 * place names are kept as read.
 */
#include "settings/startup_settings.h"

#include <charconv>

namespace pomaret {

namespace {

std::string ReadValue(TRegistry& reg, const char* name) {
  std::string v;
  reg.ReadString(name, v);
  return v;
}

}  // namespace

std::optional<int> ParseSettingsInt(std::string_view text) {
  int v = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no '+' and no blanks, so "+5" or " 5" leave the design value in force.
  const auto r = std::from_chars(text.data(), end, v);
  // A parse that fails or leaves text over is rejected. "12px" stops at 'p', so r.ptr != end.
  // Empty text fails with invalid_argument. "2147483648" gives result_out_of_range.
  if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return v;
}

StartupSettings ReadStartupSettings(TRegistry& reg) {
  StartupSettings s;
  s.width = ParseSettingsInt(ReadValue(reg, setting::kFormWidth));
  s.height = ParseSettingsInt(ReadValue(reg, setting::kFormHeight));
  s.left = ParseSettingsInt(ReadValue(reg, setting::kFormLeft));
  s.top = ParseSettingsInt(ReadValue(reg, setting::kFormTop));
  s.saisyoka = SettingsMark(ReadValue(reg, setting::kSaisyoka));
  s.todoufuken = ReadValue(reg, setting::kTodoufuken);
  s.sichoson = ReadValue(reg, setting::kSichoson);
  // reservation has exactly kReservationNames.size() entries, so index i always stays in range and
  // the names and marks keep the same order.
  for (std::size_t i = 0; i < setting::kReservationNames.size(); ++i) {
    s.reservation[i] = SettingsMark(ReadValue(reg, setting::kReservationNames[i]));
  }
  s.chukiNozoku = SettingsMark(ReadValue(reg, setting::kChukiNozoku));
  return s;
}

}  // namespace pomaret
