#include "index/office_keys.h"

#include <array>

#include "platform/codepage.h"

namespace pomaret {

namespace {

// Applied in this order: longer forms come before the words they contain.
const std::array<std::string, 19> kKanaWords = {
    Utf8ToCp932("ｶﾌﾞｼｷｶﾞｲｼﾔ)"),
    Utf8ToCp932("ｶﾌﾞｼｷｶﾞｲｼﾔ"),
    Utf8ToCp932("(ｶﾌﾞ)"),
    Utf8ToCp932("ｶﾌﾞ)"),
    Utf8ToCp932("ｶﾌﾞ"),
    Utf8ToCp932("(ｶ)"),
    Utf8ToCp932("ｶ)"),
    Utf8ToCp932("ｲﾘﾖｳﾎｳｼﾞﾝｼﾔﾀﾞﾝ"),
    Utf8ToCp932("ｲﾘﾖｳﾎｳｼﾞﾝ"),
    Utf8ToCp932("(ｲ)"),
    Utf8ToCp932("ｷﾖｳﾄﾞｳｸﾐｱｲ"),
    Utf8ToCp932("ｶﾞﾂｺｳﾎｳｼﾞﾝ"),
    Utf8ToCp932("(ｻﾞｲﾀﾞﾝﾎｳｼﾞﾝ)"),
    Utf8ToCp932("ｻﾞｲﾀﾞﾝﾎｳｼﾞﾝ"),
    Utf8ToCp932("ｼﾔﾀﾞﾝﾎｳｼﾞﾝ"),
    Utf8ToCp932("ﾕｳｹﾞﾝｶﾞｲｼﾔ"),
    Utf8ToCp932("ｼﾔｶｲﾌｸｼﾎｳｼﾞﾝ"),
    Utf8ToCp932("(ｿｳ)"),
    Utf8ToCp932("("),
};

const std::array<std::string, 20> kKanjiWords = {
    Utf8ToCp932("株式会社"),     Utf8ToCp932("（株）"),       Utf8ToCp932("医療法人社団"),
    Utf8ToCp932("医療法人．"),   Utf8ToCp932("医療法人"),     Utf8ToCp932("（医）"),
    Utf8ToCp932("協同組合"),     Utf8ToCp932("学校法人"),     Utf8ToCp932("（学）"),
    Utf8ToCp932("（財団法人）"), Utf8ToCp932("財団法人"),     Utf8ToCp932("（財）"),
    Utf8ToCp932("社団法人"),     Utf8ToCp932("（社）"),       Utf8ToCp932("有限会社"),
    Utf8ToCp932("（有）"),       Utf8ToCp932("社会福祉法人"), Utf8ToCp932("（宗）"),
    Utf8ToCp932("（"),           Utf8ToCp932("　"),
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
