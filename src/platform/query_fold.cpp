#include "platform/query_fold.h"

#include <algorithm>
#include <iterator>

#include "platform/cp932_encode.h"

namespace pomaret {

namespace {

struct NfkcFold {
  char32_t from;
  const char* to;
};

}  // namespace

}  // namespace pomaret

// Written at build time by nfkc_fold_generator from ICU, in code point order.
#include "nfkc_fold_table.inc"

namespace pomaret {

namespace {

// Dashes and minus signs code page 932 lacks that people type for the hyphen of a postal code or
// a block number: figure dash, en dash, em dash, minus sign, small hyphen-minus, small em dash.
bool IsHyphenLike(long cp) {
  return cp == 0x2012 || cp == 0x2013 || cp == 0x2014 || cp == 0x2212 || cp == 0xFE63 ||
         cp == 0xFE58 || cp == 0x2043 || cp == 0x02D7;
}

bool IsDigit(long cp) { return (cp >= '0' && cp <= '9') || (cp >= 0xFF10 && cp <= 0xFF19); }

// The character at the start of `s` and its length; -1 when malformed.
long NextCodePoint(std::string_view s, std::size_t& n) {
  n = cp932::Utf8SequenceLength(s);
  return cp932::DecodeUtf8(s, n);
}

// `text` (UTF-8) in code page 932, appended to `out`; false, with `out` unchanged, when some
// character of it is not code page 932.
bool AppendWhole(std::string_view text, std::string& out) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = 0;
    const long cp = NextCodePoint(text.substr(i), n);
    char put[2];
    const int k = cp < 0 ? -1 : cp932::PutCp932(cp, put);
    if (k < 0) return false;
    bytes.append(put, static_cast<std::size_t>(k));
    i += n;
  }
  out += bytes;
  return true;
}

const char* FoldOf(long cp) {
  const auto* end = std::end(nfkc_table::kFolds);
  const auto* at = std::lower_bound(std::begin(nfkc_table::kFolds), end, cp,
                                    [](const NfkcFold& f, long c) { return f.from < c; });
  return at != end && static_cast<long>(at->from) == cp ? at->to : nullptr;
}

}  // namespace

std::string FoldQueryToCp932(std::string_view utf8, std::string& dropped) {
  std::string out;
  out.reserve(utf8.size());
  long previous = -1;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t n = 0;
    const long cp = NextCodePoint(utf8.substr(i), n);
    const std::string_view typed = utf8.substr(i, n);
    i += n;
    char put[2];
    const int k = cp < 0 ? -1 : cp932::PutCp932(cp, put);
    if (k >= 0) {
      out.append(put, static_cast<std::size_t>(k));
    } else if (IsHyphenLike(cp) && IsDigit(previous) && i < utf8.size() && [&] {
                 std::size_t m = 0;
                 return IsDigit(NextCodePoint(utf8.substr(i), m));
               }()) {
      out += '-';
    } else if (const char* fold = cp < 0 ? nullptr : FoldOf(cp); !fold || !AppendWhole(fold, out)) {
      dropped += typed;
    }
    previous = cp;
  }
  return out;
}

}  // namespace pomaret
