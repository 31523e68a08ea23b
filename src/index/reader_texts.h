// Every text the index readers show, in code page 932. Tests compare against these constants.
// A step-1 text separates the file and the routine by a half-width space, the others by a
// full-width one.
#pragma once

#include <string>

#include "platform/codepage.h"
#include "platform/cp932_encode.h"

namespace pomaret::reader_text {

inline const std::string kNoCurrentDir =
    Cp932Literal("レジストリにCurrentDirの登録なし YubinGrid.Sub_OpenSyori");

// Open failures, in the order the set is opened.
inline const std::string kOpenTodoufuken = Cp932Literal("都道府県ファイルが開けない");
inline const std::string kOpenSichoson = Cp932Literal("市町村ファイルが開けない");
inline const std::string kOpenKobetu = Cp932Literal("郵便データファイルが開けない");
inline const std::string kOpenZyusyo = Cp932Literal("事業所住所ファイルが開けない");
inline const std::string kOpenZyusyoSakuin = Cp932Literal("住所索引ファイルが開けない");
inline const std::string kOpenYomiSakuin = Cp932Literal("個別読み索引ファイルが開けない");
inline const std::string kOpenKobetuMeiSakuin = Cp932Literal("個別名索引ファイルが開けない");
inline const std::string kOpenYubinBango = Cp932Literal("郵便番号索引ファイルが開けない");

// A file whose size or record count does not fit the rest of the set: the set is not opened, and
// this one text names the file found at fault.
inline const std::string kDamagedTodoufuken = Cp932Literal("都道府県ファイルが壊れている");
inline const std::string kDamagedSichoson = Cp932Literal("市町村ファイルが壊れている");
inline const std::string kDamagedKobetu = Cp932Literal("郵便データファイルが壊れている");
inline const std::string kDamagedZyusyo = Cp932Literal("事業所住所ファイルが壊れている");
inline const std::string kDamagedZyusyoSakuin = Cp932Literal("住所索引ファイルが壊れている");
inline const std::string kDamagedYomiSakuin = Cp932Literal("個別読み索引ファイルが壊れている");
inline const std::string kDamagedKobetuMeiSakuin = Cp932Literal("個別名索引ファイルが壊れている");
inline const std::string kDamagedYubinBango = Cp932Literal("郵便番号索引ファイルが壊れている");

// The set was being put in place for the whole wait: one text for the eight files.
inline const std::string kSetBeingReplaced = Cp932Literal(
    "索引ファイルを置き換えている最中なので開けません。しばらくしてからもう一度開いてください");

// Sub_GetTodoufuken_Rec: first record, last record, the record at the computed position, and the
// prefix of the text for a record whose number is not the one asked for.
inline const std::string kTodoufukenRead1 =
    Cp932Literal("都道府県ファイルが読めない Sub_GetTodoufuken_Rec 1");
inline const std::string kTodoufukenRead2 =
    Cp932Literal("都道府県ファイルが読めない　Sub_GetTodoufuken_Rec 2");
inline const std::string kTodoufukenRead4 =
    Cp932Literal("都道府県ファイルが読めない　Sub_GetTodoufuken_Rec 4");
inline const std::string kTodoufukenWrongNo = Cp932Literal("sub_Todoufuken_rec 5 ");
inline const std::string kNextTodoufukenRead =
    Cp932Literal("都道府県ファイルが読めない Sub_GetNextTodoufuken_Rec 1");

inline const std::string kSichosonDirectRead =
    Cp932Literal("市町村ファイルが読めない　Sub_Sichoson_Rec");
inline const std::string kSichosonDirectWrongNo = Cp932Literal("sub_GetSichosonDirect_rec ");
inline const std::string kNextSichosonRead =
    Cp932Literal("市町村ファイルが読めない Sub_GetNextSichoson_Rec 1");

inline const std::string kKobetuDirectRead =
    Cp932Literal("郵便データファイルが読めない　sub_GetKobetuDirect_rec");
inline const std::string kKobetuDirectWrongNo = Cp932Literal("sub_GetKobetuDirect_rec ");

inline const std::string kZyusyoRead1 =
    Cp932Literal("事業所住所ファイルが読めない Sub_GetZyusyo_Rec 1");
inline const std::string kZyusyoRead2 =
    Cp932Literal("事業所住所ファイルが読めない　sub_GetZyusyo_Rec 2");
inline const std::string kZyusyoRead3 =
    Cp932Literal("事業所住所ファイルが読めない　Sub_GetZyusyo_rec 3");
inline const std::string kZyusyoRead4 =
    Cp932Literal("事業所住所ファイルが読めない　Sub_GetZyusyo_rec 4");

inline const std::string kZyusyoSakuinRead1 =
    Cp932Literal("住所順索引ファイルが読めない Sub_GetZyusyoSakuin_Rec 1");
inline const std::string kZyusyoSakuinRead2 =
    Cp932Literal("住所順索引ファイルが読めない　sub_GetZyusyoSakuin_Rec 2");
inline const std::string kZyusyoSakuinRead3 =
    Cp932Literal("住所順索引ファイルが読めない　Sub_GetZyusyoSakuin_rec 3");
inline const std::string kZyusyoSakuinRead4 =
    Cp932Literal("住所順索引ファイルが読めない　Sub_GetZyusyoSakuin_rec 4");
inline const std::string kNextZyusyoSakuinRead =
    Cp932Literal("住所順索引ファイルが読めない Sub_GetNextZyusyoSakuin_Rec 1");

inline const std::string kYomiSakuinRead1 =
    Cp932Literal("読み索引ファイルが読めない Sub_GetYomiSakuin_Rec 1");
inline const std::string kYomiSakuinRead2 =
    Cp932Literal("読み順索引ファイルが読めない　sub_GetYomiSakuin_Rec 2");
inline const std::string kYomiSakuinRead3 =
    Cp932Literal("読み順索引ファイルが読めない　Sub_GetYomiSakuin_rec 3");
inline const std::string kYomiSakuinRead4 =
    Cp932Literal("読み順索引ファイルが読めない　Sub_GetYomiSakuin_rec 4");
inline const std::string kNextYomiSakuinRead =
    Cp932Literal("読み索引ファイルが読めない Sub_GetNextYomiSakuin_Rec 1");

inline const std::string kKobetuMeiSakuinRead1 =
    Cp932Literal("個別名索引ファイルが読めない Sub_GetKobetuMei_Sakuin_Rec 1");
inline const std::string kKobetuMeiSakuinRead2 =
    Cp932Literal("個別名索引ファイルが読めない　sub_GetKobetuMei_Sakuin_Rec 2");
inline const std::string kKobetuMeiSakuinRead3 =
    Cp932Literal("個別名ファイルが読めない　Sub_GetKobetuMei_Sakuin_rec 3");
inline const std::string kKobetuMeiSakuinRead4 =
    Cp932Literal("個別名ファイルが読めない　Sub_GetKobetuMei_Sakuin_rec 4");
inline const std::string kNextKobetuMeiSakuinRead =
    Cp932Literal("個別名索引ファイルが読めない Sub_GetNextKobetuMei_Sakuin_Rec 1");

inline const std::string kYubinBangoRead1 =
    Cp932Literal("郵便番号順索引ファイルが読めない Sub_GetYubinBango_Rec 1");
inline const std::string kYubinBangoRead2 =
    Cp932Literal("郵便番号順索引ファイルが読めない　sub_GetYubinBango_Rec 2");
inline const std::string kYubinBangoRead3 =
    Cp932Literal("郵便番号順ファイルが読めない　Sub_GetYubinBango_rec 3");
inline const std::string kYubinBangoRead4 =
    Cp932Literal("郵便番号順ファイルが読めない　Sub_GetYubinBango_rec 4");
inline const std::string kNextYubinBangoRead =
    Cp932Literal("郵便番号順索引ファイルが読めない Sub_GetNextYubinBango_Rec 1");

}  // namespace pomaret::reader_text
