#include "lookup/index_town_areas.h"

#include <algorithm>

#include "lookup/address_split.h"
#include "lookup/name_variants.h"
#include "lookup/printed_names.h"
#include "platform/codepage.h"

namespace pomaret {

std::optional<std::string> IndexTownAreas::TownHolding(std::uint32_t municipality,
                                                       std::string_view place) {
  const bool kana = IsKanaText(place);
  // Made once a question, not once a town: a municipality may hold hundreds.
  std::optional<std::string> foldedPlace;
  // The place as typed, then as printed (ヶ and が, small kana alike), takes the entry's spelling.
  auto holding = [&](const TownName& town, bool folded) -> std::optional<std::string> {
    const std::string& field = kana ? (folded ? town.foldedReading : town.reading)
                                    : (folded ? town.foldedName : town.name);
    if (folded && !foldedPlace) foldedPlace = FoldPrinted(place);
    const std::size_t found = field.find(folded ? std::string_view(*foldedPlace) : place);
    if (found == std::string::npos) return std::nullopt;
    return (kana ? town.reading : town.name).substr(found, place.size());
  };
  auto cached = towns_.find(municipality);
  if (cached == towns_.end()) {
    // A first question reads no further than the first town holding the place as typed, as the
    // search after it reads them again; only a whole walk is kept.
    std::vector<TownName> towns;
    IndexReaders& r = readers_;
    r.ZyusyoSakuinReader.Target = municipality;
    r.Sub_GetZyusyoSakuin_Rec();
    while (r.ZyusyoSakuinReader.Eof == 0 &&
           r.ZyusyoSakuinReader.Rec.SichosonNo.Get() == municipality) {
      r.KobetuReader.Target = r.ZyusyoSakuinReader.Rec.KobetuNo.Get();
      r.sub_GetKobetuDirect_rec();
      const Kobetu_Rec& entry = r.KobetuReader.Rec;
      towns.push_back(
          {entry.KobetuMei.Get(), entry.KobetuKana.Get(), {}, {}, {}, entry.JigyosyoFlag != 0});
      if (auto spelled = holding(towns.back(), false)) return spelled;
      r.Sub_GetNextZyusyoSakuin_Rec();
    }
    cached = towns_.emplace(municipality, std::move(towns)).first;
  } else {
    for (const TownName& town : cached->second) {
      if (auto spelled = holding(town, false)) return spelled;
    }
  }
  // Most places are found as typed: the printed forms are made when first needed.
  if (folded_.insert(municipality).second) {
    for (TownName& town : cached->second) {
      town.foldedName = FoldPrinted(town.name);
      town.foldedReading = FoldPrinted(town.reading);
    }
  }
  for (const TownName& town : cached->second) {
    if (auto spelled = holding(town, true)) return spelled;
  }
  return std::nullopt;
}

std::optional<std::string> IndexTownAreas::TownHoldingVariant(std::uint32_t municipality,
                                                              std::string_view place) {
  // Readings have no variant characters; the walk as typed reads the towns whole.
  if (place.empty() || IsKanaText(place)) return std::nullopt;
  if (auto spelled = TownHolding(municipality, place)) return spelled;
  auto& towns = towns_[municipality];
  if (variant_.insert(municipality).second) {
    for (TownName& town : towns) town.variantName = FoldVariants(FoldPrinted(town.name));
  }
  const std::string folded = FoldVariants(FoldPrinted(place));
  for (const TownName& town : towns) {
    const std::size_t found = town.variantName.find(folded);
    if (found != std::string::npos) return town.name.substr(found, place.size());
  }
  return std::nullopt;
}

namespace {

const std::string& NoteOpening() {
  static const std::string bracket = Utf8ToCp932("（");
  return bracket;
}

}  // namespace

std::vector<std::string> IndexTownAreas::TownsOneEditAway(std::uint32_t municipality,
                                                          std::string_view place) {
  std::vector<std::string> out;
  if (place.empty() || IsKanaText(place)) return out;
  // The walk as typed reads the towns whole when it finds nothing.
  if (TownHolding(municipality, place)) return out;
  for (const TownName& town : towns_[municipality]) {
    // An office's name is no town a typo stands for.
    if (town.office) continue;
    // A note is no part of the name a typo stands for: 大岩町北山 is 大岩町 with its note's
    // place after it, not a mistyped 大岩町（北山.
    std::string_view name = town.name;
    if (const std::size_t note = FindFirstOccurrence(name, NoteOpening()); note != name.npos) {
      name = name.substr(0, note);
    }
    std::string near = BeginningOneEditAway(name, place);
    if (!near.empty() && std::find(out.begin(), out.end(), near) == out.end()) {
      out.push_back(std::move(near));
    }
  }
  return out;
}

}  // namespace pomaret
