#include "lookup/code_text.h"

#include "lookup/delete_space.h"
#include "platform/codepage.h"

namespace pomaret {

namespace {

// The digit a character at `i` stands for (ASCII or full-width ０ 0x824F to ９ 0x8258), or -1.
int DigitAt(std::string_view s, std::size_t i) {
  if (i >= s.size()) return -1;
  const auto b = static_cast<unsigned char>(s[i]);
  if (b >= '0' && b <= '9') return b - '0';
  if (b == 0x82 && i + 1 < s.size()) {
    const auto t = static_cast<unsigned char>(s[i + 1]);
    if (t >= 0x4F && t <= 0x58) return t - 0x4F;
  }
  return -1;
}

bool IsChar(std::string_view s, std::size_t i, unsigned char lead, unsigned char trail) {
  return i + 1 < s.size() && static_cast<unsigned char>(s[i]) == lead &&
         static_cast<unsigned char>(s[i + 1]) == trail;
}

bool IsSpace(std::string_view s, std::size_t i) {
  return s[i] == ' ' || s[i] == '\t' || IsChar(s, i, 0x81, 0x40);
}

// －, ‐, ―, ー: the hyphens people and input methods put in a code.
bool IsWideHyphen(std::string_view s, std::size_t i) {
  return IsChar(s, i, 0x81, 0x7C) || IsChar(s, i, 0x81, 0x5D) || IsChar(s, i, 0x81, 0x5C) ||
         IsChar(s, i, 0x81, 0x5B);
}

}  // namespace

std::optional<LeadingCode> LetterheadCode(std::string_view s) {
  std::size_t i = 0;
  const auto skipSpaces = [&] {
    while (i < s.size() && IsSpace(s, i)) i += s[i] == ' ' || s[i] == '\t' ? 1 : 2;
  };
  skipSpaces();
  if (IsChar(s, i, 0x81, 0xA7)) i += 2;  // 〒
  skipSpaces();
  std::string digits;
  for (;;) {
    const int d = DigitAt(s, i);
    if (d >= 0) {
      digits += static_cast<char>('0' + d);
      i += s[i] == '\x82' ? 2 : 1;
      continue;
    }
    if (digits.size() != 3 || i >= s.size()) break;
    // One separator after the third digit.
    const std::size_t at = i;
    if (s[i] == '-') {
      ++i;
    } else if (IsWideHyphen(s, i)) {
      i += 2;
    } else {
      skipSpaces();
    }
    if (DigitAt(s, i) < 0) {
      i = at;
      break;
    }
  }
  if (digits.size() != 3 && digits.size() != 5 && digits.size() != 7) return std::nullopt;
  skipSpaces();
  // An address follows: a name, not a hyphen or the mark of a block number (123番地, 530F).
  if (i >= s.size() || static_cast<unsigned char>(s[i]) < 0x81 ||
      i + CharLength(static_cast<unsigned char>(s[i])) > s.size() || IsWideHyphen(s, i)) {
    return std::nullopt;
  }
  static const std::string marks = Utf8ToCp932("番丁号条線階のノ地");
  for (std::size_t k = 0; k + 1 < marks.size(); k += 2) {
    if (s.compare(i, 2, marks, k, 2) == 0) return std::nullopt;
  }
  return LeadingCode{std::move(digits), i};
}

std::string ShownCode(std::string_view digits) {
  std::string out(digits.substr(0, 3));
  if (digits.size() > 3) (out += '-') += digits.substr(3);
  return out;
}

std::string CodeAsTyped(std::string_view text) {
  std::string spaced(text);
  Sub_DeleteSpace(spaced);
  std::string_view s = spaced;
  if (IsChar(s, 0, 0x81, 0xA7)) s.remove_prefix(2);  // 〒

  std::string code;
  bool digit = false;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t width = CharLength(static_cast<unsigned char>(s[i]));
    if (const int d = DigitAt(s, i); d >= 0) {
      code += static_cast<char>('0' + d);
      digit = true;
    } else if (s[i] == '-' || IsChar(s, i, 0x81, 0x7C) || IsChar(s, i, 0x81, 0x5D)) {
      code += '-';  // -, －, ‐
    } else if (IsChar(s, i, 0x81, 0x5B) && !code.empty() && code.back() != '-') {
      // ー after a digit: the long-vowel mark an input method gives for a hyphen. At the end too,
      // so that a field that counts the code does not refuse it while the rest is being typed.
      code += '-';
    } else {
      return spaced;
    }
    i += width;
  }
  return digit ? code : spaced;
}

}  // namespace pomaret
