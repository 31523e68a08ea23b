// Phases 3 to 8: the entry file, the office address file and the four order indexes, each made
// from one pass over the work records; and work.uda itself, written from the same records. Each
// returns its failure's message (empty when it succeeded) instead of reporting it, because it may
// run on the helper thread.
#include <cassert>

#include "builder/background_sync.h"
#include "builder/builder_run.h"
#include "builder/builder_texts.h"
#include "builder/order_index.h"
#include "builder/two_core_phases.h"
#include "index/file_names.h"

namespace pomaret {

namespace {

// Each index's key, and the index record rebuilt from the key: the text capacities of the key are
// those of the record's fields, so a record comes back byte for byte as it was packed.
struct ZyusyoSakuinKey {
  using Rec = ZyusyoSakuin_Rec;
  static SortKey Pack(const WorkEntry& w) {
    return SortKeyPacker().Number(w.SichosonNo.Get()).Text(w.YubinBango, 7).key();
  }
  static void Unpack(SortKeyReader key, Rec& r) { r.SichosonNo.Set(key.Number()); }
};

struct YomiSakuinKey {
  using Rec = YomiSakuin_Rec;
  static SortKey Pack(const WorkEntry& w) { return SortKeyPacker().Text(w.KobetuKana, 10).key(); }
  static void Unpack(SortKeyReader key, Rec& r) { r.KobetuKana.Set(key.Text(10)); }
};

struct KobetuMeiSakuinKey {
  using Rec = KobetuMeiSakuin_Rec;
  static SortKey Pack(const WorkEntry& w) { return SortKeyPacker().Text(w.KobetuMeiKey, 6).key(); }
  static void Unpack(SortKeyReader key, Rec& r) { r.KobetuMeiKey.Set(key.Text(6)); }
};

struct YubinBangoKey {
  using Rec = YubinBango_Rec;
  static SortKey Pack(const WorkEntry& w) {
    return SortKeyPacker().Text(w.YubinBango, 7).Number(w.SichosonNo.Get()).key();
  }
  static void Unpack(SortKeyReader key, Rec& r) { r.YubinBango.Set(key.Text(7)); }
};

}  // namespace

std::string IndexBuilderRun::WriteWork() const {
  RecordAppender app(*work_, kRecLen<Work_Rec>);
  workRecords_.ForEach([&](const WorkEntry& e) { app.Append(WorkRecordOf(e)); });
  return app.Flush() ? std::string() : builder_text::kWriteWork;
}

std::string IndexBuilderRun::MakeKobetu() const {
  auto out = fs_.Create(TempPathOf(files::kKobetu));
  if (!out) return builder_text::kCreateKobetu;
  RecordAppender app(*out, kRecLen<Kobetu_Rec>);
  workRecords_.ForEach([&](const WorkEntry& w) { app.Append(KobetuRecordOf(w)); });
  if (!app.Flush()) return builder_text::kWriteKobetu;
  syncer_->Add(std::move(out));
  return {};
}

std::string IndexBuilderRun::MakeZyusyo() const {
  auto out = fs_.Create(TempPathOf(files::kZyusyo));
  if (!out) return builder_text::kCreateZyusyo;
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
  if (!app.Flush()) return builder_text::kWriteZyusyo;
  syncer_->Add(std::move(out));
  return {};
}

std::string IndexBuilderRun::MakeZenbun() {
  auto out = fs_.Create(TempPathOf(files::kZenbun));
  if (!out) return builder_text::kCreateZenbun;
  if (!zenbun_.Write(*out, workRecords_)) return builder_text::kWriteZenbun;
  zenbun_ = {};
  syncer_->Add(std::move(out));
  return {};
}

template <typename Key>
std::string IndexBuilderRun::MakeOrderIndex(const char* file, const std::string& createFailed,
                                            const std::string& writeFailed) const {
  using IndexRec = typename Key::Rec;
  // Only the keys are kept while sorting: with two indexes sorted at once this keeps the build
  // within its memory budget.
  std::vector<SortKey> keys;
  keys.reserve(workRecords_.size());
  workRecords_.ForEach([&](const WorkEntry& w) {
    // The entry's number is its place among the work records, which the index records name.
    assert(w.KobetuNo.Get() == keys.size() + 1);
    keys.push_back(Key::Pack(w));
  });
  const std::vector<std::uint32_t> order = TwoLevelSortOrder(keys);
  auto out = fs_.Create(TempPathOf(file));
  if (!out) return createFailed;
  RecordAppender app(*out, sizeof(IndexRec));
  std::uint32_t seq = 0;
  for (const std::uint32_t i : order) {
    IndexRec r = ZeroRecord<IndexRec>();
    r.RecNo.Set(++seq);
    Key::Unpack(SortKeyReader(keys[i]), r);
    r.KobetuNo.Set(i + 1);
    app.Append(r);
  }
  if (!app.Flush()) return writeFailed;
  syncer_->Add(std::move(out));
  return {};
}

void IndexBuilderRun::MakeEntryFiles() {
  namespace t = builder_text;
  auto announce = [this](std::string status) {
    return [this, status = std::move(status)] { observer_.SetStatusText(status); };
  };
  // In the order the phases are reported; work.uda, which has no status text of its own, first.
  const std::vector<TwoCorePhase> phases = {
      {nullptr, [this] { return WriteWork(); }},
      {announce(t::kPhaseKobetu), [this] { return MakeKobetu(); }},
      {announce(t::kPhaseZyusyo), [this] { return MakeZyusyo(); }},
      // Part of the entry files' phases, with no status text of its own.
      {nullptr, [this] { return MakeZenbun(); }},
      {announce(t::kPhaseZyusyoSakuin),
       [this] {
         return MakeOrderIndex<ZyusyoSakuinKey>(files::kZyusyoSakuin, t::kCreateZyusyoSakuin,
                                                t::kWriteZyusyoSakuin);
       }},
      {announce(t::kPhaseYomiSakuin),
       [this] {
         return MakeOrderIndex<YomiSakuinKey>(files::kYomiSakuin, t::kCreateYomiSakuin,
                                              t::kWriteYomiSakuin);
       }},
      {announce(t::kPhaseKobetuMeiSakuin),
       [this] {
         return MakeOrderIndex<KobetuMeiSakuinKey>(
             files::kKobetuMeiSakuin, t::kCreateKobetuMeiSakuin, t::kWriteKobetuMeiSakuin);
       }},
      {announce(t::kPhaseYubinBango),
       [this] {
         return MakeOrderIndex<YubinBangoKey>(files::kYubinBango, t::kCreateYubinBango,
                                              t::kWriteYubinBango);
       }},
  };
  RunPhasesOnTwoCores(phases, [this](const std::string& message) { Fail(message); });
}

}  // namespace pomaret
