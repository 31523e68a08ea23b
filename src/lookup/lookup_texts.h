// Every text the lookup grid shows, in code page 932. Tests compare against these constants.
#pragma once

#include <string>

#include "platform/codepage.h"

namespace pomaret::lookup_text {

// The header row, column by column.
inline const std::string kHeaderYubinBango = Utf8ToCp932("郵便番号");
inline const std::string kHeaderTodoufuken = Utf8ToCp932("都道府県");
inline const std::string kHeaderSichoson = Utf8ToCp932("市区町村");
inline const std::string kHeaderChimei = Utf8ToCp932("地名");
inline const std::string kHeaderJigyosyo = Utf8ToCp932("事業所名");

inline const std::string kNoCode = Utf8ToCp932("該当郵便番号なし");
inline const std::string kNoMatch = Utf8ToCp932("該当なし");
inline const std::string kOver1000 = Utf8ToCp932("件数1000以上");
inline const std::string kOver1500 = Utf8ToCp932("件数1500以上");
inline const std::string kOver100 = Utf8ToCp932("件数100以上");

// The suffixes and signs the address split looks for.
inline const std::string kTokyoTo = Utf8ToCp932("東京都");
inline const std::string kDo = Utf8ToCp932("道");
inline const std::string kFu = Utf8ToCp932("府");
inline const std::string kKen = Utf8ToCp932("県");
inline const std::string kShi = Utf8ToCp932("市");
inline const std::string kMachi = Utf8ToCp932("町");
inline const std::string kMura = Utf8ToCp932("村");
inline const std::string kKu = Utf8ToCp932("区");
inline const std::string kFullWidthSpace = Utf8ToCp932("　");
inline const std::string kFullWidthDigits = Utf8ToCp932("０１２３４５６７８９");

}  // namespace pomaret::lookup_text
