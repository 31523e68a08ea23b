// Folded code-page-932 text, the common ground of a typed rest of an address and a data note:
// full-width Latin letters and digits half-width, letters upper case, white space dropped, dashes
// between numbers '-', wave dashes '~'. Numbers are read from it in ASCII or kanji digits.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "lookup/note_conditions.h"

namespace pomaret::rest_text {

std::string Fold(std::string_view cp932);

// Folded, with the spellings of a Kyoto street description made one: 上ル and 上る, 西入ル and
// 西入, 入る and 入, and without 通, which people often leave out (烏丸御池下る).
std::string FoldStreets(std::string_view cp932);

// True when street-folded text holds a turn of a Kyoto street description: 上る, 下る, 西入, 東入.
bool HoldsStreetTurn(std::string_view streetFolded);

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True when `text` ends with `word` starting on a character boundary.
bool EndsWith(std::string_view text, std::string_view word);

// True when `text` at `pos` (a character boundary) begins with `word`.
inline bool At(std::string_view text, std::size_t pos, std::string_view word) {
  return pos <= text.size() && text.substr(pos, word.size()) == word;
}

struct Number {
  long value = 0;
  std::size_t end = 0;  // the position after the number
  bool kanji = false;
};

// A number at `pos` in ASCII digits or kanji digits (二十四, 一〇五); nullopt when none.
std::optional<Number> ReadNumber(std::string_view text, std::size_t pos);

struct Floor {
  int floor = 0;
  bool basement = false;
};

// `text` read as a floor as a whole: 45階, 45F, B1, B1F, 地下1階, 地下一階, of 1 to 99 without
// a leading zero; nullopt when it is not one.
std::optional<Floor> ReadFloor(std::string_view text);

// The position where a floor ending `text` begins (the earliest that reads as one),
// text.size() when it does not end with one.
std::size_t FloorStart(std::string_view text);

struct Marked {
  NumberMark mark = NumberMark::None;
  std::size_t end = 0;
};

// The mark written after a number at `pos` (丁目, 丁, 番地, 番, 号, 地割, 条, 線); None with
// end == pos when there is none.
Marked ReadMark(std::string_view text, std::size_t pos);

// Position of the first occurrence of `word` at a character boundary at or after `from`.
std::size_t Find(std::string_view text, std::string_view word, std::size_t from = 0);

}  // namespace pomaret::rest_text
