// The lookups by number checked against the file's ends and the binary searches over the ordered
// files.
#include <string_view>

#include "index/index_readers.h"
#include "index/reader_texts.h"
#include "index/record_reading.h"

namespace pomaret {

namespace t = reader_text;

namespace {

int CompareNumber(std::uint32_t key, std::uint32_t value) {
  return key < value ? -1 : key > value ? 1 : 0;
}

// The builder writes the offices' addresses in entry-number order, numbered without gaps, so the
// record for Target sits as far from the first as its number is from the first's: two reads
// where the search takes some twenty for each office row of a listing. False, with nothing
// reported, when that record is not the one (a set written otherwise, or damaged): the search then
// decides, and reports, as it would have alone.
bool ReadOfficeWhereNumbered(NumberReaderGroup<Zyusyo_Rec>& g) {
  if (!StartRead(g)) return false;
  Zyusyo_Rec rec;
  if (!ReadRecordAt(*g.Stream, 0, rec)) return false;
  const std::uint32_t first = rec.KobetuNo.Get();
  if (g.Target < first) return false;
  const std::int64_t at = static_cast<std::int64_t>(g.Target - first) * g.RecLen;
  if (at != 0 && (at + g.RecLen > g.FileSize || !ReadRecordAt(*g.Stream, at, rec))) return false;
  if (rec.KobetuNo.Get() != g.Target) return false;
  g.Rec = rec;
  return true;
}

}  // namespace

void IndexReaders::Sub_GetTodoufuken_Rec() {
  auto& g = TodoufukenReader;
  if (g.Stream.get() != todoufukenFoundIn_) {
    todoufukenFound_.clear();
    todoufukenFoundIn_ = g.Stream.get();
  }
  if (g.Stream) {
    if (const auto found = todoufukenFound_.find(g.Target); found != todoufukenFound_.end()) {
      g.Rec = found->second.rec;
      g.NotFound = 0;
      g.Eof = 0;
      g.Stream->Seek(found->second.end, SeekOrigin::Beginning);
      return;
    }
  }
  SearchTodoufuken();
  if (g.Stream && !g.NotFound && !g.Eof && g.Rec.RecNo.Get() == g.Target) {
    todoufukenFound_.emplace(g.Target, FoundAt{g.Rec, g.Stream->Position()});
  }
}

void IndexReaders::SearchTodoufuken() {
  auto& g = TodoufukenReader;
  if (!StartRead(g)) return;
  auto fail = [&](const std::string& text) { FailRead(g, sink_, text); };
  if (!ReadRecordAt(*g.Stream, 0, g.Rec)) return fail(t::kTodoufukenRead1);
  const std::uint32_t first = g.Rec.RecNo.Get();
  if (g.Target < first) g.NotFound = 1;
  if (g.Target <= first) return;
  if (!ReadRecordAt(*g.Stream, g.FileSize - g.RecLen, g.Rec)) return fail(t::kTodoufukenRead2);
  const std::uint32_t last = g.Rec.RecNo.Get();
  if (g.Target > last) {
    g.NotFound = 1;
    g.Eof = 1;
  }
  if (g.Target >= last) return;
  const std::int64_t offset = (static_cast<std::int64_t>(g.Target) - 1) * g.RecLen;
  if (!ReadRecordAt(*g.Stream, offset, g.Rec)) return fail(t::kTodoufukenRead4);
  if (g.Rec.RecNo.Get() != g.Target)
    fail(t::kTodoufukenWrongNo + std::to_string(g.Rec.RecNo.Get()));
}

void IndexReaders::Sub_GetZyusyo_Rec() {
  const std::uint32_t v = ZyusyoReader.Target;
  if (ReadOfficeWhereNumbered(ZyusyoReader)) return;
  SearchRecord(ZyusyoReader,
               [v](const Zyusyo_Rec& r) { return CompareNumber(r.KobetuNo.Get(), v); },
               SearchGoal::Exact, sink_,
               {t::kZyusyoRead1, t::kZyusyoRead2, t::kZyusyoRead3, t::kZyusyoRead4});
}

void IndexReaders::Sub_GetZyusyoSakuin_Rec() {
  const std::uint32_t v = ZyusyoSakuinReader.Target;
  SearchRecord(
      ZyusyoSakuinReader,
      [v](const ZyusyoSakuin_Rec& r) { return CompareNumber(r.SichosonNo.Get(), v); },
      SearchGoal::FirstNotBelow, sink_,
      {t::kZyusyoSakuinRead1, t::kZyusyoSakuinRead2, t::kZyusyoSakuinRead3, t::kZyusyoSakuinRead4});
}

void IndexReaders::Sub_GetYomiSakuin_Rec() {
  const std::string_view v = YomiSakuinReader.Key;
  SearchRecord(
      YomiSakuinReader,
      [v](const YomiSakuin_Rec& r) { return CompareBytes(r.KobetuKana.View(), v); },
      SearchGoal::FirstNotBelow, sink_,
      {t::kYomiSakuinRead1, t::kYomiSakuinRead2, t::kYomiSakuinRead3, t::kYomiSakuinRead4});
}

void IndexReaders::Sub_GetKobetuMei_Sakuin_Rec() {
  const std::string_view v = KobetuMeiSakuinReader.Key;
  SearchRecord(KobetuMeiSakuinReader,
               [v](const KobetuMeiSakuin_Rec& r) { return CompareBytes(r.KobetuMeiKey.View(), v); },
               SearchGoal::FirstNotBelow, sink_,
               {t::kKobetuMeiSakuinRead1, t::kKobetuMeiSakuinRead2, t::kKobetuMeiSakuinRead3,
                t::kKobetuMeiSakuinRead4});
}

void IndexReaders::Sub_GetYubinBango_Rec() {
  const std::string_view v = YubinBangoReader.Key;
  SearchRecord(
      YubinBangoReader,
      [v](const YubinBango_Rec& r) { return CompareBytes(r.YubinBango.View(), v); },
      SearchGoal::FirstNotBelow, sink_,
      {t::kYubinBangoRead1, t::kYubinBangoRead2, t::kYubinBangoRead3, t::kYubinBangoRead4});
}

}  // namespace pomaret
