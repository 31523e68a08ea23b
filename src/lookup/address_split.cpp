// Positions here are 1-based byte positions, 0 for "not found", as the split rules count them.
#include "lookup/address_split.h"

#include <algorithm>

#include "lookup/lookup_texts.h"
#include "platform/codepage.h"

namespace pomaret {

namespace {

// Turns the finder's 0-based index into the split rules' 1-based position, and "not found" into 0.
std::size_t Find(std::string_view text, std::string_view pattern) {
  const std::size_t at = FindFirstOccurrence(text, pattern);
  return at == std::string_view::npos ? 0 : at + 1;
}

// Bytes `from` to `to` (1-based, inclusive), clamped to the text; empty when `to` < `from`.
std::string Range(std::string_view s, std::size_t from, std::size_t to) {
  if (from < 1) from = 1;
  to = std::min(to, s.size());
  if (to < from) return {};
  return std::string(s.substr(from - 1, to - from + 1));
}

// Returns where the prefecture suffix character begins, so the character fills bytes P and P+1;
// the first of 道, 府, 県 found, in that order, wins over one that stands earlier.
std::size_t PrefectureSuffix(std::string_view s) {
  namespace t = lookup_text;
  // Found anywhere, the capital's name counts as standing at the start.
  if (Find(s, t::kTokyoTo)) return 5;
  for (const std::string* suffix : {&t::kDo, &t::kFu, &t::kKen}) {
    if (const std::size_t p = Find(s, *suffix)) return p;
  }
  return 0;
}

}  // namespace

void SplitAddress(std::string_view s, AddressParts& parts) {
  namespace t = lookup_text;
  const std::size_t L = s.size();
  const std::size_t P = PrefectureSuffix(s);
  // R is the text after the prefecture suffix; `shift` maps R's positions back to `s`, and the min
  // keeps substr in range when the suffix ends the text.
  const std::string_view R = P == 0 ? s : s.substr(std::min(P + 1, L));
  const std::size_t shift = P == 0 ? 0 : P + 1;
  auto findInRest = [&](std::string_view pattern) -> std::size_t {
    const std::size_t q = Find(R, pattern);
    return q == 0 ? 0 : q + shift;
  };

  std::size_t M = 0;
  for (const std::string* suffix : {&t::kShi, &t::kMachi, &t::kMura}) {
    const std::size_t m = findInRest(*suffix);
    if (m != 0 && (M == 0 || m < M)) M = m;
  }
  const std::size_t K = findInRest(t::kKu);

  // J = L + 1 means no cut; otherwise J is the earliest space or digit after the prefecture.
  std::size_t J = L + 1;
  auto cutAt = [&](std::string_view sign) {
    const std::size_t j = findInRest(sign);
    if (j != 0) J = std::min(J, j);
  };
  cutAt(" ");
  for (char d = '0'; d <= '9'; ++d) cutAt(std::string_view(&d, 1));
  for (std::size_t i = 0; i + 1 < t::kFullWidthDigits.size(); i += 2) {
    cutAt(std::string_view(t::kFullWidthDigits).substr(i, 2));
  }

  parts.todoufuken = P != 0 ? Range(s, 1, P + 1) : std::string();
  const std::size_t start = P != 0 ? P + 2 : 1;
  // A 区 takes the municipality to itself; else the earliest of 市, 町, 村 does.
  parts.sichoson = K != 0   ? Range(s, start, K + 1)
                   : M != 0 ? Range(s, start, M + 1)
                            : std::string();

  // Z is where the last suffix found begins. For example, with P = 5, M = 9 and a digit at J = 15,
  // kobetu is bytes 11 to 14.
  const std::size_t Z = K != 0 ? K : std::max(P, M);
  if (J == 1) {
    parts.kobetu.clear();
  } else if (J > Z) {
    parts.kobetu = Z != 0 ? Range(s, Z + 2, J - 1) : Range(s, 1, J - 1);
  }
}

bool IsKanaText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char ch) {
    const auto b = static_cast<unsigned char>(ch);
    return (b >= 0xA6 && b <= 0xDF) || (b >= '0' && b <= '9');
  });
}

}  // namespace pomaret
