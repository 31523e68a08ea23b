// Every text the update shows, in code page 932. Tests compare against these constants.
#pragma once

#include <string>

#include "platform/codepage.h"

namespace pomaret::update_text {

inline const std::string kDownloading = Utf8ToCp932("最新の郵便番号データを取得しています");
inline const std::string kChecking = Utf8ToCp932("取得したデータを確かめています");
inline const std::string kDownloadedLabel = Utf8ToCp932("取得した ");

// Each failure names its file or address after the text.
inline const std::string kNotHttp = Utf8ToCp932("http または https のアドレスではありません: ");
inline const std::string kHttpError = Utf8ToCp932("サーバーがエラーを返しました: ");
// The stall limit is a setting of the run (30 seconds for the user), so the text names it.
inline std::string StalledText(int seconds) {
  return Utf8ToCp932(std::to_string(seconds) + " 秒の間データが届かないので中止しました: ");
}
inline const std::string kNetwork = Utf8ToCp932("ダウンロードできません: ");
inline const std::string kTooLarge = Utf8ToCp932("郵便番号データとしては大きすぎます: ");
inline const std::string kNotZip = Utf8ToCp932("zip アーカイブではありません: ");
inline const std::string kNoMember = Utf8ToCp932("アーカイブに郵便番号データがありません: ");
inline const std::string kNoZipLibrary =
    Utf8ToCp932("zip アーカイブを読むライブラリ libarchive.so.13 を読み込めません: ");
inline const std::string kDamaged = Utf8ToCp932("アーカイブが壊れているか途中で切れています: ");
inline const std::string kWriteFailed =
    Utf8ToCp932("データフォルダに書き込めません（ディスクの空きが足りないなど）: ");
inline const std::string kCancelled = Utf8ToCp932("取得を中止しました");
inline const std::string kReplaceFailed = Utf8ToCp932("郵便番号データを置き換えられません: ");
inline const std::string kBuildFailed = Utf8ToCp932("索引ファイルを作成できませんでした");

}  // namespace pomaret::update_text
