// Texts of the window program that are shown as they are (captions, hints, messages).
#pragma once

#include <QString>

namespace pomaret::ui_text {

inline const QString kAppName = QStringLiteral("Pomaret");
inline const QString kVersion = QStringLiteral("Pomaret Ver2.9");
inline const QString kRegistryFailed = QStringLiteral("レジストリに登録できません(devav_az)");
inline const QString kRegistryFailedAtClose =
    QStringLiteral("レジストリに登録できません(devav_az.FormClose)");
// The paste search's answer when the clipboard holds no text.
inline const QString kPasteNoText = QStringLiteral("データ形式");
// Hints after a search whose first row is not the only good answer, short for the message field.
inline const QString kSeveralGoodRows = QStringLiteral("候補が複数");
inline const QString kAddressOverCode = QStringLiteral("郵便番号が住所と一致しないため住所を優先");
inline const QString kHelpFile = QStringLiteral("Marvosk");
// Asked once at a start in a folder without a single index file, instead of a box per file.
inline const QString kNoIndexQuestion =
    QStringLiteral("索引ファイルがありません。郵便番号データから作成しますか？");
inline const QString kCreate = QStringLiteral("作成");
inline const QString kClose = QStringLiteral("閉じる");
// After every failure of the update's download or check: nothing was built yet.
inline const QString kIndexUnchanged = QStringLiteral("使用中の索引ファイルは変わっていません");
// In the message field after the start went on without index files.
inline const QString kNoIndexHint =
    QStringLiteral("索引ファイルがありません（ファイル → 索引ファイル更新 で作成します）");

// The window's font and its substitute on this platform (same metrics).
inline const QString kJapaneseUiFont = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kJapaneseUiFontHere = QStringLiteral("IPAPGothic");

}  // namespace pomaret::ui_text
