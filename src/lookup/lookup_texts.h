// Every text the lookup grid shows, in code page 932. Tests compare against these constants.
#pragma once

#include <string>

#include "platform/codepage.h"
#include "platform/cp932_encode.h"

namespace pomaret::lookup_text {

// The header row, column by column.
inline const std::string kHeaderYubinBango = Cp932Literal("郵便番号");
inline const std::string kHeaderTodoufuken = Cp932Literal("都道府県");
inline const std::string kHeaderSichoson = Cp932Literal("市区町村");
inline const std::string kHeaderChimei = Cp932Literal("地名");
inline const std::string kHeaderJigyosyo = Cp932Literal("事業所名");

inline const std::string kNoCode = Cp932Literal("該当郵便番号なし");
inline const std::string kNoMatch = Cp932Literal("該当なし");
inline const std::string kOver1000 = Cp932Literal("件数1000以上");
inline const std::string kOver1500 = Cp932Literal("件数1500以上");
inline const std::string kOver100 = Cp932Literal("件数100以上");
// What a whole address named that the data lacks, while the rows list what there is to pick from.
inline const std::string kNoMunicipality = Cp932Literal("該当する市区町村なし");
inline const std::string kNoTownArea = Cp932Literal("該当する町域なし");
// A message and, after it, how many rows are as good as the first (候補66件).
inline std::string WithGoodRows(const std::string& message, int goodRows) {
  std::string count = Utf8ToCp932("候補" + std::to_string(goodRows) + "件");
  return message.empty() ? count : message + ' ' + count;
}
// The answer's word when a code typed before an address is not the code of the address found.
inline const std::string kAddressOverCode = Cp932Literal("郵便番号が住所と一致しないため住所を優先");
// The answer's word when the address names a building the rows do not list: its town's row.
inline const std::string kBuildingNotFound = Cp932Literal("ビルが見つからないため町域の行");

// The suffixes and signs the address split looks for.
inline const std::string kTokyoTo = Cp932Literal("東京都");
inline const std::string kDo = Cp932Literal("道");
inline const std::string kFu = Cp932Literal("府");
inline const std::string kKen = Cp932Literal("県");
inline const std::string kShi = Cp932Literal("市");
inline const std::string kMachi = Cp932Literal("町");
inline const std::string kMura = Cp932Literal("村");
inline const std::string kKu = Cp932Literal("区");
inline const std::string kFullWidthSpace = Cp932Literal("　");
inline const std::string kFullWidthDigits = Cp932Literal("０１２３４５６７８９");

}  // namespace pomaret::lookup_text
