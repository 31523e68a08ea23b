#include "lookup/index_town_areas.h"

#include "lookup/address_split.h"
#include "lookup/printed_names.h"

namespace pomaret {

std::vector<IndexTownAreas::TownName>& IndexTownAreas::TownsOf(std::uint32_t municipality) {
  auto [at, added] = towns_.try_emplace(municipality);
  std::vector<TownName>& towns = at->second;
  if (!added) return towns;
  IndexReaders& r = readers_;
  r.ZyusyoSakuinReader.Target = municipality;
  r.Sub_GetZyusyoSakuin_Rec();
  while (r.ZyusyoSakuinReader.Eof == 0 &&
         r.ZyusyoSakuinReader.Rec.SichosonNo.Get() == municipality) {
    r.KobetuReader.Target = r.ZyusyoSakuinReader.Rec.KobetuNo.Get();
    r.sub_GetKobetuDirect_rec();
    const Kobetu_Rec& entry = r.KobetuReader.Rec;
    towns.push_back({entry.KobetuMei.Get(), entry.KobetuKana.Get(), {}, {}});
    r.Sub_GetNextZyusyoSakuin_Rec();
  }
  return towns;
}

std::optional<std::string> IndexTownAreas::TownHolding(std::uint32_t municipality,
                                                       std::string_view place) {
  std::vector<TownName>& towns = TownsOf(municipality);
  // The place as typed, then as printed (ヶ and が, small kana alike), takes the entry's spelling.
  const bool kana = IsKanaText(place);
  for (const bool folded : {false, true}) {
    const std::string wanted = folded ? FoldPrinted(place) : std::string(place);
    // Most places are found as typed: the printed forms are made when first needed.
    if (folded && !foldedOf_.count(municipality)) {
      for (TownName& town : towns) {
        town.foldedName = FoldPrinted(town.name);
        town.foldedReading = FoldPrinted(town.reading);
      }
      foldedOf_.insert(municipality);
    }
    for (const TownName& town : towns) {
      const std::string& field = kana ? (folded ? town.foldedReading : town.reading)
                                      : (folded ? town.foldedName : town.name);
      const std::size_t found = field.find(wanted);
      if (found != std::string::npos) {
        return (kana ? town.reading : town.name).substr(found, place.size());
      }
    }
  }
  return std::nullopt;
}

}  // namespace pomaret
