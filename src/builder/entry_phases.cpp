// Phases 3 to 8: the entry file, the office address file and the four order indexes, each made
// from one pass over the work records.
#include "builder/builder_run.h"
#include "builder/builder_texts.h"
#include "builder/order_index.h"
#include "index/file_names.h"

namespace pomaret {

void IndexBuilderRun::MakeKobetu() {
  if (failed_) return;
  observer_.SetStatusText(builder_text::kPhaseKobetu);
  auto out = fs_.Create(TempPathOf(files::kKobetu));
  if (!out) return Fail(builder_text::kCreateKobetu);
  RecordAppender app(*out, kRecLen<Kobetu_Rec>);
  workRecords_.ForEach([&](const WorkEntry& w) {
    Kobetu_Rec r = ZeroRecord<Kobetu_Rec>();
    r.RecNo = w.KobetuNo;
    r.SichosonNo = w.SichosonNo;
    r.YubinBango.Set(w.YubinBango);
    r.KobetuKana.Set(w.KobetuKana);
    r.KobetuMei.Set(w.KobetuMei);
    r.JigyosyoFlag = w.JigyosyoFlag;
    app.Append(r);
  });
  if (!app.Flush()) return Fail(builder_text::kWriteKobetu);
  out->StartWriteback();
}

void IndexBuilderRun::MakeZyusyo() {
  if (failed_) return;
  observer_.SetStatusText(builder_text::kPhaseZyusyo);
  auto out = fs_.Create(TempPathOf(files::kZyusyo));
  if (!out) return Fail(builder_text::kCreateZyusyo);
  RecordAppender app(*out, kRecLen<Zyusyo_Rec>);
  std::uint32_t offices = 0;
  workRecords_.ForEach([&](const WorkEntry& w) {
    if (w.JigyosyoFlag != 1) return;
    Zyusyo_Rec r = ZeroRecord<Zyusyo_Rec>();
    r.RecNo.Set(++offices);
    r.KobetuNo = w.KobetuNo;
    r.SichosonNo = w.SichosonNo;
    r.Zyusyo.Set(w.Zyusyo);
    app.Append(r);
  });
  if (!app.Flush()) return Fail(builder_text::kWriteZyusyo);
  out->StartWriteback();
}

template <typename IndexRec, typename Fill>
void IndexBuilderRun::MakeOrderIndex(const std::string& status, const char* file,
                                     const std::string& createFailed,
                                     const std::string& writeFailed, Fill fill) {
  if (failed_) return;
  observer_.SetStatusText(status);
  std::vector<SortKey> keys;
  std::vector<IndexRec> recs;
  keys.reserve(workRecords_.size());
  recs.reserve(workRecords_.size());
  workRecords_.ForEach([&](const WorkEntry& w) {
    IndexRec r = ZeroRecord<IndexRec>();
    r.KobetuNo = w.KobetuNo;
    keys.push_back(fill(w, r));
    recs.push_back(r);
  });
  auto out = fs_.Create(TempPathOf(file));
  if (!out) return Fail(createFailed);
  RecordAppender app(*out, sizeof(IndexRec));
  std::uint32_t seq = 0;
  for (const std::uint32_t i : TwoLevelSortOrder(keys)) {
    recs[i].RecNo.Set(++seq);
    app.Append(recs[i]);
  }
  if (!app.Flush()) return Fail(writeFailed);
  out->StartWriteback();
}

void IndexBuilderRun::MakeOrderIndexes() {
  namespace t = builder_text;
  // Text keys go into the index exactly as they stand in the work record.
  MakeOrderIndex<ZyusyoSakuin_Rec>(
      t::kPhaseZyusyoSakuin, files::kZyusyoSakuin, t::kCreateZyusyoSakuin, t::kWriteZyusyoSakuin,
      [](const WorkEntry& w, ZyusyoSakuin_Rec& r) {
        r.SichosonNo = w.SichosonNo;
        return SortKeyPacker().Number(w.SichosonNo.Get()).Text(w.YubinBango, 7).key();
      });
  MakeOrderIndex<YomiSakuin_Rec>(t::kPhaseYomiSakuin, files::kYomiSakuin, t::kCreateYomiSakuin,
                                 t::kWriteYomiSakuin, [](const WorkEntry& w, YomiSakuin_Rec& r) {
                                   r.KobetuKana.Set(w.KobetuKana);
                                   return SortKeyPacker().Text(w.KobetuKana, 10).key();
                                 });
  MakeOrderIndex<KobetuMeiSakuin_Rec>(t::kPhaseKobetuMeiSakuin, files::kKobetuMeiSakuin,
                                      t::kCreateKobetuMeiSakuin, t::kWriteKobetuMeiSakuin,
                                      [](const WorkEntry& w, KobetuMeiSakuin_Rec& r) {
                                        r.KobetuMeiKey.Set(w.KobetuMeiKey);
                                        return SortKeyPacker().Text(w.KobetuMeiKey, 6).key();
                                      });
  MakeOrderIndex<YubinBango_Rec>(
      t::kPhaseYubinBango, files::kYubinBango, t::kCreateYubinBango, t::kWriteYubinBango,
      [](const WorkEntry& w, YubinBango_Rec& r) {
        r.YubinBango.Set(w.YubinBango);
        return SortKeyPacker().Text(w.YubinBango, 7).Number(w.SichosonNo.Get()).key();
      });
}

}  // namespace pomaret
