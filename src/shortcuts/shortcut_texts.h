// Every text of the launcher dialog and of the removal of settings and launchers, in code page
// 932. Tests compare against these constants.
#pragma once

#include <string>

#include "platform/codepage.h"

namespace pomaret::shortcut_text {

inline const std::string kShellFoldersUnreadable =
    Utf8ToCp932("レジストリが開けません(set_shortcut)");

inline const std::string kSettingsUnreadable = Utf8ToCp932("レジストリ読めません(devav_az1)");
inline const std::string kSettingsNotDeleted =
    Utf8ToCp932("レジストリの削除ができません(devav_az)1");
inline const std::string kSettingsDeleted = Utf8ToCp932("Pomaretのレジストリは削除されました");
inline const std::string kRemovalShellFoldersUnreadable =
    Utf8ToCp932("レジストリが開けません(devav_az2)");

// The dialog.
inline const std::string kDialogCaption = Utf8ToCp932("ショートカットの作成");
inline const std::string kPlaceLabel = Utf8ToCp932("ショートカットの作成場所");
inline const std::string kStartMenuBox = Utf8ToCp932("スタートメニュー");
inline const std::string kDesktopBox = Utf8ToCp932("デスクトップ");
// The gap is one full-width space.
inline const std::string kCreateButton = Utf8ToCp932("作　成");

}  // namespace pomaret::shortcut_text
