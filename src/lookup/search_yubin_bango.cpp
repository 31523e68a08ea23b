// The postal-code search: every entry whose code begins with the digits given, in code order.
#include "lookup/lookup_texts.h"
#include "lookup/yubin_grid.h"

namespace pomaret {

void TYubinGrid::Sub_SearchYubinBango() {
  // Only the first hyphen goes; a second one stays and then matches no code.
  if (const auto dash = FSakuinBango.find('-'); dash != std::string::npos) {
    FSakuinBango.erase(dash, 1);
  }
  YubinBangoReader.Key = FSakuinBango;
  Sub_GetYubinBango_Rec();
  const std::string_view key = FSakuinBango;
  auto matches = [&] {
    return YubinBangoReader.Eof == 0 &&
           YubinBangoReader.Rec.YubinBango.View().substr(0, key.size()) == key;
  };
  if (!matches()) return NoResult(lookup_text::kNoCode);

  StartCount(1000, lookup_text::kOver1000);
  while (matches() && TakeRow()) {
    KobetuReader.Target = YubinBangoReader.Rec.KobetuNo.Get();
    sub_GetKobetuDirect_rec();
    SichosonReader.Target = KobetuReader.Rec.SichosonNo.Get();
    sub_GetSichosonDirect_rec();
    ReadPrefectureOfMunicipality();
    WriteEntryRow(Count());
    Sub_GetNextYubinBango_Rec();
  }
}

}  // namespace pomaret
