// Every text the update shows, in code page 932. Tests compare against these constants.
#pragma once

#include <string>

#include "platform/codepage.h"
#include "platform/cp932_encode.h"
#include "update/zip_member.h"

namespace pomaret::update_text {

inline const std::string kDownloading = Cp932Literal("最新の郵便番号データを取得しています");
inline const std::string kChecking = Cp932Literal("取得したデータを確かめています");
inline const std::string kDownloadedLabel = Cp932Literal("取得した ");

// Each failure names its file or address after the text.
inline const std::string kNotHttp = Cp932Literal("http または https のアドレスではありません: ");
inline const std::string kHttpError = Cp932Literal("サーバーがエラーを返しました: ");
// The stall limit is a setting of the run (30 seconds for the user), so the text names it.
inline std::string StalledText(int seconds) {
  return Utf8ToCp932(std::to_string(seconds) + " 秒の間データが届かないので中止しました: ");
}
// A redirect to another scheme: the refused address, then the one that redirected there.
inline const std::string kRedirectNotHttp =
    Cp932Literal("転送先が http または https のアドレスではないので取得しません: ");
inline const std::string kRedirectedBy = Cp932Literal(" 転送元: ");
inline std::string TooSlowText(int bytesPerSecond, int windowSeconds) {
  return Utf8ToCp932("ダウンロードが遅すぎるので中止しました（" + std::to_string(windowSeconds) +
                     " 秒間の平均が毎秒 " + std::to_string(bytesPerSecond) + " バイト未満）: ");
}
inline std::string TooLongText(int seconds) {
  return Utf8ToCp932("ダウンロードが " + std::to_string(seconds) +
                     " 秒で終わらないので中止しました: ");
}
inline const std::string kNetwork = Cp932Literal("ダウンロードできません: ");
// Why a transfer failed, said before the network library's own text.
inline const std::string kNoSuchHost =
    Cp932Literal("名前解決できません（サーバー名が見つかりません）");
inline const std::string kNoConnection = Cp932Literal("サーバーに接続できません");
inline const std::string kCutShort = Cp932Literal("途中で切断されました");
inline const std::string kCertificate = Cp932Literal("サーバーの証明書を確かめられません");
inline const std::string kTimedOut = Cp932Literal("時間切れです");
inline const std::string kOtherNetwork = Cp932Literal("通信に失敗しました");
inline const std::string kTooLarge = Cp932Literal("郵便番号データとしては大きすぎます: ");
inline const std::string kNotZip = Cp932Literal("zip アーカイブではありません: ");
// A file that is something else, of a kind its first bytes tell (gzip, tar, HTML, ...).
inline std::string NotZipText(const std::string& kind) {
  return kind.empty() ? kNotZip
                      : Utf8ToCp932(kind + " のファイルで、zip アーカイブではありません: ");
}
inline const std::string kNoMember = Cp932Literal("アーカイブに郵便番号データがありません: ");
inline const std::string kNoZipLibrary =
    Cp932Literal("zip アーカイブを読むライブラリ libarchive.so.13 を読み込めません: ");
inline const std::string kCannotOpenArchive =
    Cp932Literal("アーカイブを開けません（普通のファイルではないか、読む権限がない）: ");
inline const std::string kDamaged = Cp932Literal("アーカイブが壊れているか途中で切れています: ");
inline const std::string kWriteFailed =
    Cp932Literal("データフォルダに書き込めません（ディスクの空きが足りないなど）: ");
inline const std::string kCancelled = Cp932Literal("取得を中止しました");
inline const std::string kReplaceFailed = Cp932Literal("郵便番号データを置き換えられません: ");
// Why an archive could not be used, naming it by `what`; one text per cause.
std::string ArchiveFailure(ZipError error, const std::string& path, const std::string& what);
inline const std::string kBuildFailed = Cp932Literal("索引ファイルを作成できませんでした");

}  // namespace pomaret::update_text
