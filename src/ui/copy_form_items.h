// The copy reservation items and the popup copy items of the window, one row per form: all that
// differs between the forms. The menus, the reserved copy, the popup's enabling and commands, the
// single check of the reservation and the settings all walk this table, so a new form is a row
// here (and its member actions), not a change in each of them.
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

#include "settings/settings_values.h"
#include "ui/copy_forms.h"
#include "ui/main_window.h"

namespace pomaret {

struct CopyFormItem {
  // None for NoCopy, which reserves no copy and has no popup item.
  std::optional<CopyForm> form;
  QAction* TForm_devav_az::*reservation;
  const char* menuCaption;
  QAction* TForm_devav_az::*popup;
  const char* popupCaption;
  // The settings value that keeps the reservation item's check.
  const char* valueName;
  // A separator line follows the item in both menus.
  bool separatorAfter;
};

// In menu order, which is also the order the reserved copy tries the items in. A form is
// {mark, code, address}.
// clang-format off
inline constexpr CopyFormItem kCopyFormItems[] = {
  {CopyForm{false, false, true}, &TForm_devav_az::JyusyCopy,       "住所コピー(&J)",
   &TForm_devav_az::PupJyusyCopy,      "住所コピー(&J)",                setting::kJyusyCopy,       false},
  {CopyForm{false, true,  false}, &TForm_devav_az::YubinBangoCopy, "郵便番号コピー(&B)",
   &TForm_devav_az::PupYubinBangoCopy, "郵便番号コピー(&B)",            setting::kYubinBangoCopy,  false},
  {CopyForm{false, true,  true}, &TForm_devav_az::AllCopy,         "郵便番号＋住所コピー(&A)",
   &TForm_devav_az::PupAllCopy,        "郵便番号＋住所コピー(&A)",      setting::kAllCopy,         true},
  {CopyForm{true,  true,  false}, &TForm_devav_az::KigouCopy,      "〒＋郵便番号コピー(&K)",
   &TForm_devav_az::PupKigouCopy,      "〒＋郵便番号コピー(&K)",        setting::kKigouCopy,       false},
  {CopyForm{true,  true,  true}, &TForm_devav_az::KigouJyusyoCopy, "〒＋郵便番号＋住所コピー(&T)",
   &TForm_devav_az::PupKigouJyusyCopy, "〒＋郵便番号＋住所コピー(&T)",  setting::kKigouJyusyoCopy, true},
  {std::nullopt,                 &TForm_devav_az::NoCopy,          "コピー予約なし(&D)",
   nullptr,                            nullptr,                         setting::kNoCopy,          false},
};
// clang-format on

// The settings read the reservation values in their own order; the table keeps to it.
constexpr bool CopyFormItemsFollowSettings() {
  if (std::size(kCopyFormItems) != setting::kReservationNames.size()) return false;
  for (std::size_t i = 0; i < std::size(kCopyFormItems); ++i) {
    if (std::string_view(kCopyFormItems[i].valueName) != setting::kReservationNames[i]) {
      return false;
    }
  }
  return true;
}
static_assert(CopyFormItemsFollowSettings());

}  // namespace pomaret
