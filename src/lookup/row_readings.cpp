// A row's readings, read back from the entry the row shows: a town row by the entry it keeps, an
// office row by its code and name, since offices may share one code.
#include "lookup/yubin_grid.h"

namespace pomaret {

TYubinGrid::RowReadings TYubinGrid::ReadingsOfRow(int row) {
  if (row < 1 || row > resultRows_ || Cells(0, row).empty()) return {};
  std::uint32_t entry =
      static_cast<std::size_t>(row) < townEntryOfRow_.size() ? townEntryOfRow_[row] : 0;
  if (entry == 0) {
    std::string key = Cells(0, row);
    if (const auto dash = key.find('-'); dash != std::string::npos) key.erase(dash, 1);
    YubinBangoReader.Key = key;
    for (Sub_GetYubinBango_Rec();
         YubinBangoReader.Eof == 0 && YubinBangoReader.Rec.YubinBango.View() == key;
         Sub_GetNextYubinBango_Rec()) {
      KobetuReader.Target = YubinBangoReader.Rec.KobetuNo.Get();
      sub_GetKobetuDirect_rec();
      if (KobetuReader.NotFound == 0 && KobetuReader.Rec.JigyosyoFlag != 0 &&
          KobetuReader.Rec.KobetuMei.View() == Cells(4, row)) {
        entry = KobetuReader.Target;
        break;
      }
    }
    if (entry == 0) return {};
  }
  KobetuReader.Target = entry;
  sub_GetKobetuDirect_rec();
  if (KobetuReader.NotFound != 0 || KobetuReader.Eof != 0) return {};
  RowReadings readings;
  readings.entry = KobetuReader.Rec.KobetuKana.Get();
  SichosonReader.Target = KobetuReader.Rec.SichosonNo.Get();
  sub_GetSichosonDirect_rec();
  if (SichosonReader.NotFound != 0 || SichosonReader.Eof != 0) return readings;
  readings.municipality = SichosonReader.Rec.SichosonKana.Get();
  ReadPrefectureOfMunicipality();
  if (TodoufukenReader.NotFound == 0)
    readings.prefecture = TodoufukenReader.Rec.TodoufukenKana.Get();
  return readings;
}

}  // namespace pomaret
