// The line steps of phases 1 and 2: one CSV line, already split, into a work record, and for a town
// area the municipality and prefecture records that its line starts.
#include "builder/builder_run.h"
#include "builder/builder_texts.h"
#include "index/office_keys.h"

namespace pomaret {

void IndexBuilderRun::AppendWork(const WorkEntry& w) { workRecords_.Add(w); }

void IndexBuilderRun::sub_ken_all_split() {
  // The code's first two bytes. A shorter code gives whatever it has, since substr from position 0
  // does not throw.
  prefCode_ = fields_.code.substr(0, 2);
  officeLine_ = false;
}

void IndexBuilderRun::sub_jigyosyo_split() { officeLine_ = true; }

void IndexBuilderRun::sub_kobetu_work_write() {
  using namespace ken_all_field;
  WorkEntry w;
  // A town area takes the current cityCounter_ as it stands. An office looks its number up first.
  w.KobetuNo.Set(entryCounter_);
  w.SichosonNo.Set(cityCounter_);
  w.SichosonCode = fields_.code;
  w.YubinBango = fields_.quoted[kPostalCode];
  w.KobetuKana = fields_.quoted[kKana];
  w.KobetuMeiKey = fields_.quoted[kName];
  // A town area's name serves as both its key and its name. An office's key is made by
  // OfficeNameKey instead.
  w.KobetuMei = fields_.quoted[kName];
  w.JigyosyoFlag = 0;
  AppendWork(w);
  if (!zenbun_.AddTownArea(entryCounter_, fields_)) Fail(builder_text::kWriteZenbun);
}

void IndexBuilderRun::sub_sithyoson_write() {
  using namespace ken_all_field;
  Sichoson_Rec r = ZeroRecord<Sichoson_Rec>();
  // Numbered by cityCounter_, the same number that work records carry in SichosonNo.
  r.RecNo.Set(cityCounter_);
  r.SichosonCode.Set(fields_.code);
  r.SichosonKana.Set(fields_.quoted[kCityKana]);
  r.SichosonMei.Set(fields_.quoted[kCityName]);
  if (!sithyosoOut_->Append(r)) Fail(builder_text::kWriteSichoson);
}

void IndexBuilderRun::sub_todofuken_write() {
  using namespace ken_all_field;
  Todoufuken_Rec r = ZeroRecord<Todoufuken_Rec>();
  r.RecNo.Set(prefCounter_);
  r.TodoufukenKana.Set(fields_.quoted[kPrefKana]);
  r.TodoufukenMei.Set(fields_.quoted[kPrefName]);
  r.SichosonNo.Set(cityCounter_);
  if (!todofukOut_->Append(r)) Fail(builder_text::kWriteTodoufuken);
}

void IndexBuilderRun::sub_jigyosyo_work_write() {
  using namespace jigyosyo_field;
  WorkEntry w;
  w.KobetuNo.Set(entryCounter_);
  // Must run before SichosonNo is set. The lookup overwrites cityCounter_ only when the code is
  // found, and otherwise the previous municipality's number stays.
  sub_sithyoson_rec_no_get();
  w.SichosonNo.Set(cityCounter_);
  w.SichosonCode = fields_.code;
  w.YubinBango = fields_.quoted[kPostalCode];
  const std::string kana = OfficeKanaKey(fields_.quoted[kKana]);
  w.KobetuKana = kana;
  const std::string nameKey = OfficeNameKey(fields_.quoted[kName]);
  w.KobetuMeiKey = nameKey;
  w.KobetuMei = fields_.quoted[kName];
  w.JigyosyoFlag = 1;
  // The address is the town field followed directly by the block field, with nothing between them.
  const std::string address = std::string(fields_.quoted[kTown]).append(fields_.quoted[kBlock]);
  w.Zyusyo = address;
  AppendWork(w);
  if (!zenbun_.AddOffice(entryCounter_, fields_)) Fail(builder_text::kWriteZenbun);
}

}  // namespace pomaret
