// The place or office-name search through the reading index (kana text) or the name index
// (anything else), by a key prefix of at most 10 or 6 bytes.
#include <algorithm>

#include "lookup/lookup_texts.h"
#include "lookup/yubin_grid.h"

namespace pomaret {

void TYubinGrid::Sub_SearchKobetu() {
  const bool prefKana = !FSakuinTodoufuken.empty() && IsKanaPart(FSakuinTodoufuken);
  const bool kana = IsKanaPart(FSakuinKobetu);

  auto walk = [&](auto& reader, auto keyOf, std::size_t maxPrefix, auto search, auto next) {
    const std::size_t d = std::min(FSakuinKobetu.size(), maxPrefix);
    const std::string_view head = std::string_view(FSakuinKobetu).substr(0, d);
    reader.Key = std::string(head);
    (this->*search)();
    auto matches = [&] { return reader.Eof == 0 && keyOf(reader.Rec).substr(0, d) == head; };
    if (!matches()) return NoResult(lookup_text::kNoMatch);

    StartCount(1500, lookup_text::kOver1500);
    while (matches() && !Stopped()) {
      KobetuReader.Target = reader.Rec.KobetuNo.Get();
      sub_GetKobetuDirect_rec();
      SichosonReader.Target = KobetuReader.Rec.SichosonNo.Get();
      sub_GetSichosonDirect_rec();
      ReadPrefectureOfMunicipality();
      // A name key holds only the start of the name, so the whole text is tested on the name.
      const bool nameOk = kana || ContainsBytes(KobetuReader.Rec.KobetuMei.View(), FSakuinKobetu);
      if (nameOk && PrefectureMatches(prefKana)) {
        if (!TakeRow()) break;
        WriteEntryRow(Count());
      }
      (this->*next)();
    }
    if (Count() == 0) NoResult(lookup_text::kNoMatch);
  };

  if (kana) {
    walk(
        YomiSakuinReader, [](const YomiSakuin_Rec& r) { return r.KobetuKana.View(); }, 10,
        &TYubinGrid::Sub_GetYomiSakuin_Rec, &TYubinGrid::Sub_GetNextYomiSakuin_Rec);
  } else {
    walk(
        KobetuMeiSakuinReader, [](const KobetuMeiSakuin_Rec& r) { return r.KobetuMeiKey.View(); },
        6, &TYubinGrid::Sub_GetKobetuMei_Sakuin_Rec, &TYubinGrid::Sub_GetNextKobetuMei_Sakuin_Rec);
  }
}

}  // namespace pomaret
