// The place or office-name search through the reading index (kana text) or the name index
// (anything else), by a key prefix of at most 10 or 6 bytes.
#include <algorithm>

#include "lookup/lookup_texts.h"
#include "lookup/yubin_grid.h"

namespace pomaret {

namespace {

// The key of a record of the reading index and of the name index, and how many bytes of the typed
// text it holds: the start of a reading or of a name.
std::string_view IndexKey(const YomiSakuin_Rec& r) { return r.KobetuKana.View(); }
std::string_view IndexKey(const KobetuMeiSakuin_Rec& r) { return r.KobetuMeiKey.View(); }
std::size_t KeyCapacity(const YomiSakuin_Rec& r) { return sizeof r.KobetuKana.text; }
std::size_t KeyCapacity(const KobetuMeiSakuin_Rec& r) { return sizeof r.KobetuMeiKey.text; }

}  // namespace

void TYubinGrid::Sub_SearchKobetu() {
  const bool prefKana = !FSakuinTodoufuken.empty() && IsKanaPart(FSakuinTodoufuken);
  const bool kana = IsKanaPart(FSakuinKobetu);

  // Lists the entries that `reader`'s index names, from its first key that begins as the typed
  // text does: `first` finds that key, `next` steps on.
  auto walk = [&](auto& reader, auto first, auto next) {
    const std::size_t d = std::min(FSakuinKobetu.size(), KeyCapacity(reader.Rec));
    const std::string_view head = std::string_view(FSakuinKobetu).substr(0, d);
    reader.Key = std::string(head);
    first();
    auto matches = [&] { return reader.Eof == 0 && IndexKey(reader.Rec).substr(0, d) == head; };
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
      next();
    }
    if (Count() == 0) NoResult(lookup_text::kNoMatch);
  };

  if (kana) {
    walk(
        YomiSakuinReader, [this] { Sub_GetYomiSakuin_Rec(); },
        [this] { Sub_GetNextYomiSakuin_Rec(); });
  } else {
    walk(
        KobetuMeiSakuinReader, [this] { Sub_GetKobetuMei_Sakuin_Rec(); },
        [this] { Sub_GetNextKobetuMei_Sakuin_Rec(); });
  }
}

}  // namespace pomaret
