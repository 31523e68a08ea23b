// Every text of the launcher dialog and of the removal of settings and launchers, in code page
// 932. Tests compare against these constants.
#pragma once

#include <string>

#include "platform/codepage.h"
#include "platform/cp932_encode.h"

namespace pomaret::shortcut_text {

inline const std::string kShellFoldersUnreadable =
    Cp932Literal("レジストリが開けません(set_shortcut)");

inline const std::string kSettingsUnreadable = Cp932Literal("レジストリ読めません(devav_az1)");
inline const std::string kSettingsNotDeleted =
    Cp932Literal("レジストリの削除ができません(devav_az)1");
inline const std::string kSettingsDeleted = Cp932Literal("Pomaretのレジストリは削除されました");
inline const std::string kRemovalShellFoldersUnreadable =
    Cp932Literal("レジストリが開けません(devav_az2)");

// The dialog.
inline const std::string kDialogCaption = Cp932Literal("ショートカットの作成");
inline const std::string kPlaceLabel = Cp932Literal("ショートカットの作成場所");
inline const std::string kStartMenuBox = Cp932Literal("スタートメニュー");
inline const std::string kDesktopBox = Cp932Literal("デスクトップ");
// The gap is one full-width space.
inline const std::string kCreateButton = Cp932Literal("作　成");

}  // namespace pomaret::shortcut_text
