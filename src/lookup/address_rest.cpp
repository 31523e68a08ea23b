// The rest of an address read into block numbers, building and floor.
#include <array>
#include <optional>

#include "lookup/note_conditions.h"
#include "lookup/rest_text.h"
#include "platform/codepage.h"
#include "platform/cp932_encode.h"

namespace pomaret {

namespace {

using rest_text::At;

const std::string kDai = Cp932Literal("第");
const std::string kNo = Cp932Literal("の");
const std::string kNoKatakana = Cp932Literal("ノ");
const std::string kKai = Cp932Literal("階");
const std::string kComma = Cp932Literal("、");

struct Token {
  RestNumber number;
  std::size_t end = 0;
  bool floor = false;  // the number is a floor (45階, 20F), not a block number
};

// A block number at `pos`: 第 optionally, the number, its mark. Kanji digits count only with a
// mark that block numbers take, as 一条 or 三本木 are parts of names.
std::optional<Token> ReadToken(std::string_view text, std::size_t pos) {
  std::size_t at = At(text, pos, kDai) ? pos + kDai.size() : pos;
  const std::optional<rest_text::Number> n = rest_text::ReadNumber(text, at);
  if (!n) return std::nullopt;
  Token t;
  t.number.value = n->value;
  if (At(text, n->end, kKai) || At(text, n->end, "F")) {
    t.floor = true;
    t.end = n->end;
    return t;
  }
  const rest_text::Marked m = rest_text::ReadMark(text, n->end);
  if (n->kanji &&
      (m.mark == NumberMark::None || m.mark == NumberMark::Jou || m.mark == NumberMark::Sen)) {
    return std::nullopt;
  }
  if (at != pos && m.mark == NumberMark::None) return std::nullopt;
  t.number.mark = m.mark;
  t.end = m.end;
  return t;
}

// A separator between two block numbers: -, の, ノ.
std::size_t SkipSeparator(std::string_view text, std::size_t pos) {
  if (At(text, pos, "-")) return pos + 1;
  if (At(text, pos, kNo)) return pos + kNo.size();
  if (At(text, pos, kNoKatakana)) return pos + kNoKatakana.size();
  return pos;
}

std::string_view TrimSeparators(std::string_view text) {
  while (!text.empty() && (text.front() == '-' || text.front() == ',')) text.remove_prefix(1);
  while (At(text, 0, kComma)) text.remove_prefix(kComma.size());
  while (!text.empty() && (text.back() == '-' || text.back() == ',')) text.remove_suffix(1);
  return text;
}

std::size_t IndexOf(const std::vector<RestNumber>& numbers, NumberMark mark) {
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (numbers[i].mark == mark) return i;
  }
  return numbers.size();
}

// The 番地: the number written with 番地 or 番, else the first unmarked number that opens the
// numbers or follows a 丁目, 地割, 条 or 線; numbers.size() when none.
std::size_t BanchiIndex(const std::vector<RestNumber>& numbers) {
  const std::size_t marked = IndexOf(numbers, NumberMark::Banchi);
  if (marked < numbers.size()) return marked;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (numbers[i].mark != NumberMark::None) continue;
    const NumberMark before = i == 0 ? NumberMark::None : numbers[i - 1].mark;
    if (i == 0 || before == NumberMark::Choume || before == NumberMark::Chiwari ||
        before == NumberMark::Jou || before == NumberMark::Sen) {
      return i;
    }
  }
  return numbers.size();
}

}  // namespace

long AddressRest::Marked(NumberMark mark) const {
  const std::size_t i = IndexOf(numbers, mark);
  return i < numbers.size() ? numbers[i].value : -1;
}

long AddressRest::AfterFirst(std::size_t k) const {
  if (k + 1 >= numbers.size()) return -1;
  const NumberMark m = numbers[k + 1].mark;
  return m == NumberMark::None || m == NumberMark::Banchi || m == NumberMark::Gou
             ? numbers[k + 1].value
             : -1;
}

long AddressRest::Choume() const {
  if (const long marked = Marked(NumberMark::Choume); marked >= 0) return marked;
  return !numbers.empty() && numbers[0].mark == NumberMark::None ? numbers[0].value : -1;
}

long AddressRest::Banchi() const {
  const std::size_t i = BanchiIndex(numbers);
  return i < numbers.size() ? numbers[i].value : -1;
}

long AddressRest::BanchiSub() const {
  const std::size_t i = BanchiIndex(numbers);
  if (i + 1 >= numbers.size()) return -1;
  const RestNumber& sub = numbers[i + 1];
  return sub.mark == NumberMark::None || sub.mark == NumberMark::Gou ? sub.value : -1;
}

AddressRest ReadAddressRest(std::string_view rest, std::string_view streets) {
  AddressRest r;
  r.text = rest_text::Fold(rest);
  r.streets = rest_text::FoldStreets(streets);
  const std::string_view text = r.text;

  // The lead: text before the first block number or floor.
  std::size_t pos = 0;
  std::optional<Token> token;
  for (; pos < text.size(); pos += CharLengthAt(text, pos)) {
    if (rest_text::ReadFloor(text.substr(pos))) break;
    token = ReadToken(text, pos);
    if (token) break;
  }
  const std::string_view lead = text.substr(0, pos);
  if (r.streets.empty() && rest_text::HoldsStreetTurn(rest_text::FoldStreets(lead))) {
    r.streets = rest_text::FoldStreets(lead);
  }

  std::size_t tailStart = 0;
  while (token && !token->floor) {
    r.numbers.push_back(token->number);
    tailStart = token->end;
    const std::size_t next = SkipSeparator(text, token->end);
    if (next == token->end && token->number.mark == NumberMark::None) break;
    token = ReadToken(text, next);
  }

  const std::string_view tail = TrimSeparators(text.substr(tailStart));
  r.tail = std::string(tail);
  const std::size_t floorAt = rest_text::FloorStart(tail);
  r.building = std::string(TrimSeparators(tail.substr(0, floorAt)));
  if (floorAt < tail.size()) {
    const std::optional<rest_text::Floor> f = rest_text::ReadFloor(tail.substr(floorAt));
    r.floor = f->floor;
    r.basement = f->basement;
  }
  return r;
}

}  // namespace pomaret
