// The two walks over the prefectures: the default listing of all of them and the listing of the
// municipalities of those that match the prefecture part.
#include "lookup/lookup_texts.h"
#include "lookup/yubin_grid.h"

namespace pomaret {

// Lists every prefecture in record order from number 1; TakeRow ends the walk once the 100-row
// limit is passed.
void TYubinGrid::Sub_ListTodoufuken() {
  TodoufukenReader.Target = 1;
  Sub_GetTodoufuken_Rec();
  // Nothing readable at record 1 means the set holds no prefecture.
  if (TodoufukenReader.Eof == 1 || TodoufukenReader.NotFound == 1) {
    return NoResult(lookup_text::kNoMatch);
  }
  StartCount(100, lookup_text::kOver100);
  while (TodoufukenReader.Eof == 0 && TakeRow()) {
    WritePrefectureRow(Count());
    Sub_GetNextTodoufuken_Rec();
  }
  if (Count() == 0) NoResult(lookup_text::kNoMatch);
}

void TYubinGrid::Sub_SearchTodoufuken() {
  const bool kana = IsKanaPart(FSakuinTodoufuken);
  TodoufukenReader.Target = 1;
  Sub_GetTodoufuken_Rec();
  if (TodoufukenReader.Eof == 1 || TodoufukenReader.NotFound == 1) {
    return NoResult(lookup_text::kNoMatch);
  }
  StartCount(1500, lookup_text::kOver1500);
  while (TodoufukenReader.Eof == 0 && !Stopped()) {
    if (PrefectureMatches(kana)) {
      const std::uint32_t pref = TodoufukenReader.Rec.RecNo.Get();
      SichosonReader.Target = TodoufukenReader.Rec.SichosonNo.Get();
      sub_GetSichosonDirect_rec();
      while (SichosonReader.Eof == 0 && !Stopped() &&
             PrefectureNumber(SichosonReader.Rec.SichosonCode.View()) == pref) {
        if (!TakeRow()) break;
        WriteMunicipalityRow(Count());
        Sub_GetNextSichoson_Rec();
      }
    }
    // The inner loop's break at the limit must end this outer walk too.
    if (Stopped()) break;
    Sub_GetNextTodoufuken_Rec();
  }
  if (Count() == 0) NoResult(lookup_text::kNoMatch);
}

}  // namespace pomaret
