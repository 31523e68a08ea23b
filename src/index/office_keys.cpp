#include "index/office_keys.h"

#include <array>

#include "platform/codepage.h"
#include "platform/cp932_encode.h"

namespace pomaret {

namespace {

// Applied in this order: longer forms come before the words they contain.
const std::array<std::string, 19> kKanaWords = {
    Cp932Literal("ｶﾌﾞｼｷｶﾞｲｼﾔ)"),
    Cp932Literal("ｶﾌﾞｼｷｶﾞｲｼﾔ"),
    Cp932Literal("(ｶﾌﾞ)"),
    Cp932Literal("ｶﾌﾞ)"),
    Cp932Literal("ｶﾌﾞ"),
    Cp932Literal("(ｶ)"),
    Cp932Literal("ｶ)"),
    Cp932Literal("ｲﾘﾖｳﾎｳｼﾞﾝｼﾔﾀﾞﾝ"),
    Cp932Literal("ｲﾘﾖｳﾎｳｼﾞﾝ"),
    Cp932Literal("(ｲ)"),
    Cp932Literal("ｷﾖｳﾄﾞｳｸﾐｱｲ"),
    Cp932Literal("ｶﾞﾂｺｳﾎｳｼﾞﾝ"),
    Cp932Literal("(ｻﾞｲﾀﾞﾝﾎｳｼﾞﾝ)"),
    Cp932Literal("ｻﾞｲﾀﾞﾝﾎｳｼﾞﾝ"),
    Cp932Literal("ｼﾔﾀﾞﾝﾎｳｼﾞﾝ"),
    Cp932Literal("ﾕｳｹﾞﾝｶﾞｲｼﾔ"),
    Cp932Literal("ｼﾔｶｲﾌｸｼﾎｳｼﾞﾝ"),
    Cp932Literal("(ｿｳ)"),
    Cp932Literal("("),
};

const std::array<std::string, 20> kKanjiWords = {
    Cp932Literal("株式会社"),     Cp932Literal("（株）"),       Cp932Literal("医療法人社団"),
    Cp932Literal("医療法人．"),   Cp932Literal("医療法人"),     Cp932Literal("（医）"),
    Cp932Literal("協同組合"),     Cp932Literal("学校法人"),     Cp932Literal("（学）"),
    Cp932Literal("（財団法人）"), Cp932Literal("財団法人"),     Cp932Literal("（財）"),
    Cp932Literal("社団法人"),     Cp932Literal("（社）"),       Cp932Literal("有限会社"),
    Cp932Literal("（有）"),       Cp932Literal("社会福祉法人"), Cp932Literal("（宗）"),
    Cp932Literal("（"),           Cp932Literal("　"),
};

template <std::size_t N>
std::string RemoveFirstOfEach(std::string_view text, const std::array<std::string, N>& words) {
  std::string s(text);
  // Most words are absent from a name; a word whose first byte the text lacks is skipped without a
  // search. Removing a word only takes bytes away, so the table never misses a word that is there.
  std::array<bool, 256> present{};
  for (const char c : s) present[static_cast<unsigned char>(c)] = true;
  for (const std::string& w : words) {
    if (!present[static_cast<unsigned char>(w[0])]) continue;
    const std::size_t at = FindFirstOccurrence(s, w);
    if (at != std::string::npos) s.erase(at, w.size());
  }
  return s;
}

}  // namespace

std::string OfficeKanaKey(std::string_view reading) {
  return std::string(TrimControlBytes(RemoveFirstOfEach(reading, kKanaWords)));
}

std::string OfficeNameKey(std::string_view name) { return RemoveFirstOfEach(name, kKanjiWords); }

}  // namespace pomaret
