// The searches by municipality: every municipality whose name contains the part, in code order,
// lists its entries through the address-order index, optionally narrowed by the place part.
#include "lookup/lookup_texts.h"
#include "lookup/yubin_grid.h"

namespace pomaret {

void TYubinGrid::Sub_SearchSichoson() { SearchMunicipalityEntries(false); }

void TYubinGrid::Sub_SearchSichosonKobetu() { SearchMunicipalityEntries(true); }

void TYubinGrid::SearchMunicipalityEntries(bool filterByName) {
  const bool prefKana = !FSakuinTodoufuken.empty() && IsKanaPart(FSakuinTodoufuken);
  const bool cityKana = IsKanaPart(FSakuinSichoson);
  const bool placeKana = filterByName && IsKanaPart(FSakuinKobetu);

  SichosonReader.Target = 1;
  sub_GetSichosonDirect_rec();
  if (SichosonReader.Eof == 1 || SichosonReader.NotFound == 1) {
    return NoResult(lookup_text::kNoMatch);
  }
  StartCount(1500, lookup_text::kOver1500);
  const IndexMunicipalities& cities = Municipalities();
  if (cities.Usable()) {
    // The records the sieve passes, read by number in the walk's order: the same rows, without
    // reading the nearly two thousand a query cannot match.
    const BytePairs part = BytePairs::Of(FSakuinSichoson);
    for (std::uint32_t n = 1; n <= cities.Count() && !Stopped(); ++n) {
      if (!cities.MayHold(n, part, cityKana)) continue;
      SichosonReader.Target = n;
      sub_GetSichosonDirect_rec();
      ListMunicipalityEntries(filterByName, prefKana, cityKana, placeKana);
    }
  } else {
    while (SichosonReader.Eof == 0 && !Stopped()) {
      ListMunicipalityEntries(filterByName, prefKana, cityKana, placeKana);
      if (Stopped()) break;
      Sub_GetNextSichoson_Rec();
    }
  }
  if (Count() == 0) NoResult(lookup_text::kNoMatch);
}

void TYubinGrid::ListMunicipalityEntries(bool filterByName, bool prefKana, bool cityKana,
                                         bool placeKana) {
  const Sichoson_Rec& city = SichosonReader.Rec;
  if (!ContainsBytes(cityKana ? city.SichosonKana.View() : city.SichosonMei.View(),
                     FSakuinSichoson)) {
    return;
  }
  ReadPrefectureOfMunicipality();
  if (!PrefectureMatches(prefKana)) return;
  const std::uint32_t cityNo = city.RecNo.Get();
  ZyusyoSakuinReader.Target = cityNo;
  Sub_GetZyusyoSakuin_Rec();
  while (ZyusyoSakuinReader.Eof == 0 && !Stopped() &&
         ZyusyoSakuinReader.Rec.SichosonNo.Get() == cityNo) {
    KobetuReader.Target = ZyusyoSakuinReader.Rec.KobetuNo.Get();
    sub_GetKobetuDirect_rec();
    const Kobetu_Rec& entry = KobetuReader.Rec;
    const bool keep =
        !filterByName ||
        ContainsBytes(placeKana ? entry.KobetuKana.View() : entry.KobetuMei.View(), FSakuinKobetu);
    if (keep) {
      if (!TakeRow()) break;
      WriteEntryRow(Count());
    }
    Sub_GetNextZyusyoSakuin_Rec();
  }
}

}  // namespace pomaret
