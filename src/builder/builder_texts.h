// Every text the builder shows, in code page 932. Tests compare against these constants.
#pragma once

#include <cstdint>
#include <string>

#include "builder/csv_input.h"
#include "platform/codepage.h"
#include "platform/cp932_encode.h"

namespace pomaret::builder_text {

inline const std::string kReady = Cp932Literal("データの登録を開始します");
inline const std::string kStart = Cp932Literal("郵便番号データの登録を開始します");
inline const std::string kRegistryFailed = Cp932Literal("レジストリに登録できません(file_kosin)");
inline const std::string kNoKenAll =
    Cp932Literal("住所郵便番号データファイル\"ken_all.csv\" が無い");
// A ken_all.csv without a single line cannot make an index set.
inline const std::string kEmptyKenAll =
    Cp932Literal("住所郵便番号データファイル\"ken_all.csv\" にデータが無い");
inline const std::string kNotUpdated = Cp932Literal("郵便データの更新はできませんでした");
inline const std::string kNoJigyosyo =
    Cp932Literal("事業所郵便番号データ\"jigyosyo.csv\" が無いので登録できません");

inline const std::string kPhaseKenAll = Cp932Literal("住所郵便番号データ登録中");
inline const std::string kPhaseJigyosyo = Cp932Literal("事業所郵便番号データ登録中");
// A reading phase's text naming its input, when the input has a label.
inline std::string WithInput(const std::string& phase, const CsvFile& input) {
  return input.label.empty() ? phase : phase + Utf8ToCp932("（") + input.label + Utf8ToCp932("）");
}
inline const std::string kPhaseKobetu = Cp932Literal("郵便ファイル作成中");
inline const std::string kPhaseZyusyo = Cp932Literal("事業所住所ファイル作成中");
inline const std::string kPhaseZyusyoSakuin = Cp932Literal("住所索引ファイル作成中");
inline const std::string kPhaseYomiSakuin = Cp932Literal("個別名読み索引ファイル作成中");
inline const std::string kPhaseKobetuMeiSakuin = Cp932Literal("個別名索引ファイル作成中");
inline const std::string kPhaseYubinBango = Cp932Literal("郵便番号索引ファイル作成中");

inline const std::string kDoneBoth = Cp932Literal("住所郵便番号および事業所郵便番号を登録しました");
inline const std::string kDoneKenAllOnly =
    Cp932Literal("住所郵便番号を登録しました　事業所郵便番号は登録していません");

// Creation failures, one per file.
inline const std::string kCreateTodoufuken = Cp932Literal("都道府県ファイルが開けない");
inline const std::string kCreateSichoson = Cp932Literal("市町村ファイルが開けない");
inline const std::string kCreateWork = Cp932Literal("作業ファイルが開けない");
inline const std::string kCreateKobetu = Cp932Literal("郵便データファイルが開けない");
inline const std::string kCreateZyusyo = Cp932Literal("事業所住所ファイルが開けない");
inline const std::string kCreateZyusyoSakuin = Cp932Literal("住所索引ファイルが開けない");
inline const std::string kCreateYomiSakuin = Cp932Literal("個別読み索引ファイルが開けない");
inline const std::string kCreateKobetuMeiSakuin = Cp932Literal("個別名索引ファイルが開けない");
inline const std::string kCreateYubinBango = Cp932Literal("郵便番号索引ファイルが開けない");
inline const std::string kCreateZenbun = Cp932Literal("全文ファイルが開けない");

inline const std::string kOpenKenAll = Cp932Literal("郵便番号データファイルが開けない");
inline const std::string kOpenJigyosyo = Cp932Literal("事業所データファイルが開けない");
inline const std::string kReadKenAll =
    Cp932Literal("入出力エラー: 郵便番号データファイル\"ken_all.csv\" が読めない");
inline const std::string kReadJigyosyo =
    Cp932Literal("入出力エラー: 事業所郵便番号データ\"jigyosyo.csv\" が読めない");
// Another build of the same directory holds its lock.
inline const std::string kWaitingForOtherRun = Cp932Literal("別の索引ファイル更新を待っています");
inline const std::string kOtherRunActive = Cp932Literal("別の索引ファイル更新が実行中です");
// The lock file of the directory cannot be opened or created.
inline const std::string kOpenBuildLock =
    Cp932Literal("索引ファイル更新のロックファイルが開けない");
// An input line that is not code page 932 text, after the file's name and the line's number.
inline const std::string kUtf8Input = Cp932Literal(
    "行目はUTF-8の文字なので登録できません。"
    "シフトJIS（コードページ932）のファイルを置いてください。"
    "索引ファイルは前のままです");
inline const std::string kNotCp932Input = Cp932Literal(
    "行目にシフトJIS（コードページ932）でない文字があるので登録できません。"
    "索引ファイルは前のままです");
// A result that does not look like postal data: the folder keeps its set. The reason first.
inline const std::string kKeptOldSet = Cp932Literal("ので登録しません。索引ファイルは前のままです");
inline std::string FewTownAreas(std::uint64_t found, std::uint64_t needed) {
  return Utf8ToCp932("町域の行が " + std::to_string(found) + " 行しかない（" +
                     std::to_string(needed) + " 行以上のはず）") +
         kKeptOldSet;
}
inline std::string UnreadableTownAreas(std::uint64_t unreadable, std::uint64_t all) {
  return Utf8ToCp932("町域の行 " + std::to_string(all) + " 行のうち " + std::to_string(unreadable) +
                     " 行に市町村コードか郵便番号が無い") +
         kKeptOldSet;
}
inline std::string MissingPrefectures(std::size_t found) {
  return Utf8ToCp932("町域のある都道府県が " + std::to_string(found) + " しかない（47 のはず）") +
         kKeptOldSet;
}
inline std::string UnknownMunicipalities(std::uint64_t unknown, std::uint64_t offices) {
  return Utf8ToCp932("事業所 " + std::to_string(offices) + " 件のうち " + std::to_string(unknown) +
                     " 件の市町村コードが町域データに無い") +
         kKeptOldSet;
}
// An input longer than any published file, named by its file.
inline std::string TooManyLines(const char* file, std::uint64_t limit) {
  return Utf8ToCp932(std::string(file) + " の行が " + std::to_string(limit) +
                     " 行を超えるので登録できません。索引ファイルは前のままです");
}
inline std::string TooManyEmptyLines(const char* file, std::uint64_t limit) {
  return Utf8ToCp932(std::string(file) + " に空の行が " + std::to_string(limit) +
                     " 行を超えてあるので登録できません。索引ファイルは前のままです");
}
inline const std::string kWriteDataDate = Cp932Literal("郵便番号データの日付が書けない");
// Putting the finished set in place of the previous one failed.
// An interrupt before the commit: the previous set and input files stay.
inline const std::string kStopped = Cp932Literal("索引ファイルの作成を中止しました");
inline const std::string kCommitFailed = Cp932Literal("索引ファイルを置き換えられない");

// Write failures, one per file.
inline const std::string kWriteTodoufuken = Cp932Literal("都道府県データが書けない");
inline const std::string kWriteSichoson = Cp932Literal("市町村データが書けない");
inline const std::string kWriteWork = Cp932Literal("作業データが書けない");
inline const std::string kWriteKobetu = Cp932Literal("郵便（個別）データが書けない");
inline const std::string kWriteZyusyo = Cp932Literal("事業所住所データが書けない");
inline const std::string kWriteZyusyoSakuin = Cp932Literal("住所索引データが書けない");
inline const std::string kWriteYomiSakuin = Cp932Literal("読み索引データが書けない");
inline const std::string kWriteKobetuMeiSakuin = Cp932Literal("個別名索引データが書けない");
inline const std::string kWriteYubinBango = Cp932Literal("郵便番号索引データが書けない");
inline const std::string kWriteZenbun = Cp932Literal("全文データが書けない");

// The municipality lookup of an office.
inline const std::string kLookupRead1 =
    Cp932Literal("市町村ファイルが読めない sub_sithyoson_rec_no_get 1");
inline const std::string kLookupBelow =
    Cp932Literal("市町村コードなし　sub_sithyoson_rec_no_get 2");
inline const std::string kLookupRead3 =
    Cp932Literal("市町村ファイルが読めない　sub_sithyoson_rec_no_get 3");
inline const std::string kLookupAbove =
    Cp932Literal("市町村コードなし　sub_sithyoson_rec_no_get 4");

}  // namespace pomaret::builder_text
