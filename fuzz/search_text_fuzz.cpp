// A search text (UTF-8 from the desktop or the command line, any bytes) through the conversion to
// code page 932, the trimming, Sub_DeleteSpace, both address splits, the kana test and the kana
// conversion, and then through pomaret-cli find over a small valid set, as the whole text, a code
// and each area part.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "cli/cli.h"
#include "lookup/address_names.h"
#include "lookup/address_split.h"
#include "lookup/delete_space.h"
#include "lookup/kana_reading.h"
#include "platform/codepage.h"
#include "small_index_set.h"

using namespace pomaret;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool IsPartOf(const std::string& part, std::string_view text) {
  return part.empty() || text.find(part) != std::string_view::npos;
}

// Names whose suffix characters mislead the suffix split, with a county and designated city.
const AddressNames& Names() {
  static const AddressNames names = [] {
    AddressNames n;
    n.AddPrefecture(1, Utf8ToCp932("北海道"));
    n.AddPrefecture(24, Utf8ToCp932("三重県"));
    n.AddMunicipality(1, 1, Utf8ToCp932("余市郡仁木町"));
    n.AddMunicipality(1, 2, Utf8ToCp932("札幌市中央区"));
    n.AddMunicipality(24, 3, Utf8ToCp932("四日市市"));
    n.AddMunicipality(24, 4, Utf8ToCp932("茅ヶ崎市"));
    n.Seal();
    return n;
  }();
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  bool lossless = true;
  std::string text = Utf8ToCp932(input, &lossless);
  Cp932ToUtf8(input);  // the same bytes taken as engine text going out to the screen

  std::string spaced = text;
  Sub_DeleteSpace(spaced);
  Check(spaced.size() <= text.size() && spaced.find(' ') == std::string::npos);
  std::string again = spaced;
  Sub_DeleteSpace(again);
  Check(again == spaced);

  AddressParts parts{"keep", "keep", "keep"};
  SplitAddress(spaced, parts);
  Check(IsPartOf(parts.todoufuken, spaced) && IsPartOf(parts.sichoson, spaced));
  Check(parts.kobetu == "keep" || IsPartOf(parts.kobetu, spaced));
  const KnownAddress known = Names().Split(spaced);
  Check(IsPartOf(known.kobetu, spaced));
  for (const std::string& place : known.places) Check(!place.empty() && IsPartOf(place, spaced));
  Check(Names().KnowsPrefecture(known.todoufuken));
  Check(Names().KnowsMunicipality(known.sichoson, known.todoufuken));
  // Converted, nothing is left that reads as full-width kana.
  const std::string half = ToHalfWidthKana(spaced);
  Check(half.size() <= 2 * spaced.size() && !IsFullWidthReading(half));

  if (IsKanaText(spaced)) {
    for (const char c : spaced)
      Check(static_cast<unsigned char>(c) >= 0xA6 || (c >= '0' && c <= '9'));
  }

  // The command line takes a text as one argument: without a NUL, which argv cannot carry.
  const std::string arg(input.substr(0, input.find('\0')));
  const std::string& dir = fuzz::SmallIndexSetDir();
  for (const char* flag : {"--data", "--code", "--pref", "--city", "--place"}) {
    std::ostringstream out, err;
    const int rc = RunPomaretCli({"find", "--dir", dir, "--json", flag, arg}, out, err);
    Check(rc == 0 || rc == 2);
    // Under --json a refusal is an answer of its own on stdout.
    Check(rc == 0 || out.str().rfind("{\"version\":1,\"error\":", 0) == 0);
  }
  return 0;
}
