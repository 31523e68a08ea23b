// The names of an open index set (its prefectures and municipalities) and the split of a whole
// address that knows them, on code-page-932 bytes. Built once when the set is opened.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lookup/byte_pairs.h"

namespace pomaret {

// What the split makes of an address.
struct KnownAddress {
  // The prefecture and municipality as the data spells them; empty when the text names none.
  std::string todoufuken;
  std::string sichoson;
  // The place: the rest after the municipality, without a leading 大字 or 字, up to where the
  // block numbers begin. Empty when they begin at once.
  std::string kobetu;
  // Every beginning of the rest that ends where block numbers may begin and is no longer than a
  // stored place name, longest first, the place last (when not empty and short enough). Names such
  // as 八丁堀 or 一番町 hold what looks like a block number, so a caller that can tell which of
  // these names a real place tries them in turn.
  std::vector<std::string> places;
  // Where in the text the places begin (after a leading 大字 or 字).
  std::size_t placeAt = 0;
  // How the names were read when the text does not write them as the data does, for the answer
  // to say (code page 932, 「濱松市 を 浜松市 として検索」); empty when it writes them so.
  std::string readAs;
  bool byVariant = false;  // the prefecture or the municipality read with a variant character
  bool corrected = false;  // the municipality read as the one name one character edit away
  // A municipality that is gone, as the text named it without its county (与野市): sichoson is
  // what it became. Empty when the text names none.
  std::string former;
  // Every other municipality (prefecture, municipality part) a gone name became, when it was
  // split between several; the first is in todoufuken and sichoson.
  std::vector<std::pair<std::string, std::string>> formerOthers;
};

class AddressNames {
 public:
  // Adds a prefecture by its number (the first two digits of its municipalities' codes).
  void AddPrefecture(std::uint32_t number, std::string_view name);
  // Adds municipality `number` (its record number) of the prefecture numbered `prefecture`, named
  // as in the data.
  void AddMunicipality(std::uint32_t prefecture, std::uint32_t number, std::string_view name);
  // Room for `municipalities` municipalities and their keys, before they are added.
  void Reserve(std::size_t municipalities);
  // Adds a municipality that is gone: `before` (with its county where it had one) of prefecture
  // `prefecture` became `after` of `afterPrefecture`, a name of this set or another gone one.
  void AddFormer(std::string_view prefecture, std::string_view before,
                 std::string_view afterPrefecture, std::string_view after);
  // Sorts what was added; call once after the last Add and before any question.
  void Seal();

  bool Empty() const { return prefectures_.empty() && keys_.empty(); }

  // True for the empty text and for the name of a prefecture.
  bool KnowsPrefecture(std::string_view name) const;
  // True for the empty text and for a municipality name (also a town or village without its
  // county, a designated city without its ward) of the prefecture named `prefecture`, or of any
  // prefecture when that is empty.
  bool KnowsMunicipality(std::string_view name, std::string_view prefecture) const;

  struct Municipality {
    std::uint32_t prefecture;
    std::uint32_t number;
    std::string name;
    BytePairs pairs;  // of the name: a sieve for the parts it may hold
  };
  // Every municipality added, in the order added.
  const std::vector<Municipality>& Municipalities() const { return municipalities_; }

  // The name of prefecture `number`, or empty.
  std::string_view PrefectureName(std::uint32_t number) const;

  // Splits `text` (spaces already removed): the prefecture it begins with, then the longest
  // municipality name it continues with (within that prefecture when one was found), then the
  // place.
  KnownAddress Split(std::string_view text) const;
  // Splits `text` as Split does where it names no municipality as written: the prefecture and the
  // municipality read with other forms of their characters, or a gone municipality read as what it
  // became; readAs says how. Empty (no readAs) when the text names nothing otherwise.
  KnownAddress SplitOtherwise(std::string_view text) const;

 private:
  struct Prefecture {
    std::uint32_t number;
    std::string name;
    std::string folded;
  };
  // One way of writing a municipality: its whole name, a town or village without its county, or
  // a designated city without its ward.
  // Its written form and the part it stands for are pieces of the municipality's name, kept
  // there once.
  struct Key {
    std::string folded;  // the written form, compared with the text
    std::uint32_t prefecture;
    std::uint32_t municipality;  // its place in municipalities_
    std::uint32_t spelledAt;     // the written form as the data spells it: where the name holds it
    std::uint32_t spelledSize;
    std::uint32_t partSize;  // the municipality part the key stands for: the name's beginning
  };
  std::string_view Spelled(const Key& key) const {
    return std::string_view(municipalities_[key.municipality].name)
        .substr(key.spelledAt, key.spelledSize);
  }
  std::string_view Part(const Key& key) const {
    return std::string_view(municipalities_[key.municipality].name).substr(0, key.partSize);
  }

  // A gone municipality's written form (FoldNameLetters): its whole name, and without its county.
  struct Former {
    std::string folded;
    std::uint32_t prefecture;
    std::string name;  // as the table spells it, without its county
    std::uint32_t afterPrefecture;
    std::string after;
  };

  KnownAddress SplitAs(std::string_view text, bool otherwise) const;
  const Prefecture* FindPrefecture(std::string_view folded) const;
  // The municipality part `folded` names, at the longest end of `folded` from `pos` a key of
  // `keys` (sorted by their first) reaches; the end through `end`. Empty when none does.
  std::string LongestKey(const std::vector<std::pair<std::string, std::uint32_t>>& keys,
                         std::string_view folded, std::size_t pos, std::uint32_t prefecture,
                         std::size_t* end) const;
  // The part of this set a gone municipality `folded` of prefecture `prefecture` (0: any) became,
  // the chain of changes followed: every (prefecture name, part), the first the table's first.
  std::vector<std::pair<std::string, std::string>> Became(std::string_view folded,
                                                          std::uint32_t prefecture) const;
  // Reads a gone municipality's name at `pos` into `out`; false when none stands there.
  bool ReadFormer(std::string_view text, std::string_view folded, std::size_t& pos,
                  std::uint32_t prefecture, KnownAddress& out) const;
  // The one municipality of prefecture `prefecture` whose key is one character edit away from the
  // text at `pos` of `folded`, and where the text's name ends (through `end`); none when no
  // municipality or several are that near.
  const Key* KeyOneEditAway(std::string_view folded, std::size_t pos, std::uint32_t prefecture,
                            std::size_t* end) const;
  // The keys equal to `folded`, of prefecture `prefecture` (0: any).
  std::vector<const Key*> KeysFor(std::string_view folded, std::uint32_t prefecture) const;
  // Adds the key of the last municipality added whose written form is `size` bytes of its name
  // from `at`, standing for the first `partSize` bytes of the name.
  void AddKey(std::size_t at, std::size_t size, std::size_t partSize);

  std::vector<Prefecture> prefectures_;
  std::vector<Key> keys_;
  std::vector<Municipality> municipalities_;
  // The keys and prefectures read through FoldVariants, for a text that finds none as written:
  // each with the place of its key or prefecture.
  std::vector<std::pair<std::string, std::uint32_t>> variantKeys_;
  std::vector<std::string> variantPrefectures_;
  std::vector<Former> formers_;
  std::size_t longestFormer_ = 0;
  std::size_t longestKey_ = 0;
  std::size_t longestPrefecture_ = 0;
};

// The text with ヶ, ヵ, カ and が written as ケ, the forms the same names are published and typed
// in; every character keeps its length, so positions stay where they were.
std::string FoldNameLetters(std::string_view text);

// Positions in `rest` where the block numbers may begin, in order: before every run of kanji
// numerals followed by 丁(目), 番(地) or 号, and at last before the first ASCII or full-width
// digit or half-width space, or at the end.
std::vector<std::size_t> BlockNumberStarts(std::string_view rest);

}  // namespace pomaret
