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
  while (SichosonReader.Eof == 0 && !Stopped()) {
    const Sichoson_Rec& city = SichosonReader.Rec;
    if (ContainsBytes(cityKana ? city.SichosonKana.View() : city.SichosonMei.View(),
                      FSakuinSichoson)) {
      ReadPrefectureOfMunicipality();
      if (PrefectureMatches(prefKana)) {
        const std::uint32_t cityNo = city.RecNo.Get();
        ZyusyoSakuinReader.Target = cityNo;
        Sub_GetZyusyoSakuin_Rec();
        while (ZyusyoSakuinReader.Eof == 0 && !Stopped() &&
               ZyusyoSakuinReader.Rec.SichosonNo.Get() == cityNo) {
          KobetuReader.Target = ZyusyoSakuinReader.Rec.KobetuNo.Get();
          sub_GetKobetuDirect_rec();
          const Kobetu_Rec& entry = KobetuReader.Rec;
          const bool keep = !filterByName || ContainsBytes(placeKana ? entry.KobetuKana.View()
                                                                     : entry.KobetuMei.View(),
                                                           FSakuinKobetu);
          if (keep) {
            if (!TakeRow()) break;
            WriteEntryRow(Count());
          }
          Sub_GetNextZyusyoSakuin_Rec();
        }
      }
    }
    if (Stopped()) break;
    Sub_GetNextSichoson_Rec();
  }
  if (Count() == 0) NoResult(lookup_text::kNoMatch);
}

}  // namespace pomaret
