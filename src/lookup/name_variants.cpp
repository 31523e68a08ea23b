#include "lookup/name_variants.h"

#include <array>
#include <cstdint>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

#include "platform/codepage.h"

namespace pomaret {

namespace {

struct VariantPair {
  const char* a;
  const char* b;
  VariantSource source;
};

// Read from the dictionaries at build time (variant_table_generator.py).
constexpr VariantPair kDictionaryPairs[] = {
#include "variant_pairs.inc"
};

// Kana that names write either way: the data writes 龍ケ崎 and 茅ヶ崎, people type both, and が, ガ
// and 个 for the same sound in the same place; ノ, の and 之 between two parts of a name
// (一ノ関, 一の関, 一之関); small kana where the data writes large ones and the reverse.
constexpr VariantPair kKanaPairs[] = {
    {"ヶ", "ケ", VariantSource::Kana}, {"ケ", "が", VariantSource::Kana},
    {"ケ", "ガ", VariantSource::Kana}, {"ケ", "ヵ", VariantSource::Kana},
    {"ケ", "カ", VariantSource::Kana}, {"ケ", "个", VariantSource::Kana},
    {"ノ", "の", VariantSource::Kana}, {"ノ", "之", VariantSource::Kana},
    {"ぁ", "あ", VariantSource::Kana}, {"ぃ", "い", VariantSource::Kana},
    {"ぅ", "う", VariantSource::Kana}, {"ぇ", "え", VariantSource::Kana},
    {"ぉ", "お", VariantSource::Kana}, {"っ", "つ", VariantSource::Kana},
    {"ゃ", "や", VariantSource::Kana}, {"ゅ", "ゆ", VariantSource::Kana},
    {"ょ", "よ", VariantSource::Kana}, {"ゎ", "わ", VariantSource::Kana},
    {"ァ", "ア", VariantSource::Kana}, {"ィ", "イ", VariantSource::Kana},
    {"ゥ", "ウ", VariantSource::Kana}, {"ェ", "エ", VariantSource::Kana},
    {"ォ", "オ", VariantSource::Kana}, {"ッ", "ツ", VariantSource::Kana},
    {"ャ", "ヤ", VariantSource::Kana}, {"ュ", "ユ", VariantSource::Kana},
    {"ョ", "ヨ", VariantSource::Kana}, {"ヮ", "ワ", VariantSource::Kana},
};

// Characters no dictionary calls variants that people type for each other.
constexpr VariantPair kConfusedPairs[] = {
    // One stroke apart, and the input methods offer both for ぎ (八坂神社 of 祇園).
    {"祗", "祇", VariantSource::Confused},
    // A kanji and the katakana drawn the same way: typed by eye from a printed address.
    {"口", "ロ", VariantSource::Confused},
    {"一", "ー", VariantSource::Confused},
    {"卜", "ト", VariantSource::Confused},
    {"力", "カ", VariantSource::Confused},
    {"夕", "タ", VariantSource::Confused},
    {"二", "ニ", VariantSource::Confused},
    {"八", "ハ", VariantSource::Confused},
    {"工", "エ", VariantSource::Confused},
    // 塩竈市 is written 塩釜 on most signs and letters.
    {"釜", "竈", VariantSource::Confused},
    // The data writes the same harbour names with either (舟入, 船入).
    {"舟", "船", VariantSource::Confused},
};

// Two bytes as one code: lead * 256 + trail.
std::uint16_t Code(std::string_view text, std::size_t i) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(text[i]) * 256u +
                                    static_cast<unsigned char>(text[i + 1]));
}

struct Table {
  // The class form of every double-byte code; 0 for a code without variants.
  std::array<std::uint16_t, 65536> form{};
  std::array<std::size_t, 5> counts{};
  std::vector<VariantPairCp932> pairs;

  Table() {
    std::vector<std::uint16_t> parent(65536);
    std::iota(parent.begin(), parent.end(), std::uint16_t{0});
    auto root = [&](std::uint16_t c) {
      while (parent[c] != c) c = parent[c] = parent[parent[c]];
      return c;
    };
    std::vector<std::uint16_t> members;
    auto add = [&](const VariantPair& p) {
      bool ca = true, cb = true;
      const std::string a = Utf8ToCp932(p.a, &ca);
      const std::string b = Utf8ToCp932(p.b, &cb);
      // A form code page 932 cannot hold never reaches the lookup.
      if (!ca || !cb || a.size() != 2 || b.size() != 2 || a == b) return;
      ++counts[static_cast<std::size_t>(p.source)];
      pairs.push_back({a, b, p.source});
      const std::uint16_t x = root(Code(a, 0)), y = root(Code(b, 0));
      members.push_back(Code(a, 0));
      members.push_back(Code(b, 0));
      // The lower code stands for the class, whatever order the pairs came in.
      if (x != y) parent[std::max(x, y)] = std::min(x, y);
    };
    for (const VariantPair& p : kDictionaryPairs) add(p);
    for (const VariantPair& p : kKanaPairs) add(p);
    for (const VariantPair& p : kConfusedPairs) add(p);
    for (const std::uint16_t m : members) form[m] = root(m);
  }
};

const Table& T() {
  static const std::unique_ptr<Table> table = std::make_unique<Table>();
  return *table;
}

}  // namespace

std::string FoldVariants(std::string_view text) {
  const Table& t = T();
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); i += CharLengthAt(out, i)) {
    if (i + 1 >= out.size() || CharLengthAt(out, i) != 2) continue;
    if (const std::uint16_t f = t.form[Code(out, i)]) {
      out[i] = static_cast<char>(f >> 8);
      out[i + 1] = static_cast<char>(f & 0xFF);
    }
  }
  return out;
}

bool HasVariants(std::string_view text) {
  const Table& t = T();
  for (std::size_t i = 0; i + 1 < text.size(); i += CharLengthAt(text, i)) {
    if (CharLengthAt(text, i) == 2 && t.form[Code(text, i)] != 0) return true;
  }
  return false;
}

std::size_t VariantPairCount(VariantSource source) {
  return T().counts[static_cast<std::size_t>(source)];
}

std::vector<VariantPairCp932> VariantPairs() { return T().pairs; }

}  // namespace pomaret
