#include "index/set_shape.h"

#include "index/index_readers.h"
#include "index/reader_texts.h"
#include "index/record_reading.h"

namespace pomaret {

namespace {

template <typename Group>
std::int64_t RecordsIn(const Group& g) {
  return g.FileSize / g.RecLen;
}

template <typename Group>
bool Whole(const Group& g) {
  return g.RecLen > 0 && g.FileSize >= 0 && g.FileSize % g.RecLen == 0;
}

// Record `number` (from 1), read without moving the group's stream; false when the file holds no
// such record or the read failed.
template <typename Group>
bool RecordAt(Group& g, std::int64_t number, typename Group::Record& rec) {
  if (number < 1 || number > RecordsIn(g)) return false;
  const std::int64_t was = g.Stream->Position();
  const bool read = ReadRecordAt(*g.Stream, (number - 1) * g.RecLen, rec);
  g.Stream->Seek(was, SeekOrigin::Beginning);
  return read;
}

template <typename Group>
bool LastRecord(Group& g, typename Group::Record& rec) {
  return RecordAt(g, RecordsIn(g), rec);
}

}  // namespace

std::string SetShapeProblem(IndexReaders& r) {
  namespace t = reader_text;
  if (!Whole(r.TodoufukenReader)) return t::kDamagedTodoufuken;
  if (!Whole(r.SichosonReader)) return t::kDamagedSichoson;
  if (!Whole(r.KobetuReader)) return t::kDamagedKobetu;
  if (!Whole(r.ZyusyoReader)) return t::kDamagedZyusyo;
  if (!Whole(r.ZyusyoSakuinReader)) return t::kDamagedZyusyoSakuin;
  if (!Whole(r.YomiSakuinReader)) return t::kDamagedYomiSakuin;
  if (!Whole(r.KobetuMeiSakuinReader)) return t::kDamagedKobetuMeiSakuin;
  if (!Whole(r.YubinBangoReader)) return t::kDamagedYubinBango;

  // Every order index holds every entry once. When all four agree among themselves, it is the
  // entry file that lost or gained records.
  const std::int64_t entries = RecordsIn(r.KobetuReader);
  const std::pair<std::int64_t, const std::string*> orders[] = {
      {RecordsIn(r.ZyusyoSakuinReader), &t::kDamagedZyusyoSakuin},
      {RecordsIn(r.YomiSakuinReader), &t::kDamagedYomiSakuin},
      {RecordsIn(r.KobetuMeiSakuinReader), &t::kDamagedKobetuMeiSakuin},
      {RecordsIn(r.YubinBangoReader), &t::kDamagedYubinBango},
  };
  bool ordersAgree = true;
  for (const auto& [count, text] : orders) ordersAgree = ordersAgree && count == orders[0].first;
  for (const auto& [count, text] : orders) {
    if (count != entries) return ordersAgree ? t::kDamagedKobetu : *text;
  }

  // The offices are the last entries, each with one address, the last address the last entry's.
  Kobetu_Rec lastEntry = ZeroRecord<Kobetu_Rec>();
  const bool office = LastRecord(r.KobetuReader, lastEntry) && lastEntry.JigyosyoFlag == 1;
  Zyusyo_Rec lastAddress = ZeroRecord<Zyusyo_Rec>();
  const bool addresses = LastRecord(r.ZyusyoReader, lastAddress);
  if (office != addresses || RecordsIn(r.ZyusyoReader) > entries ||
      (office && lastAddress.KobetuNo.Get() != entries)) {
    return t::kDamagedZyusyo;
  }

  // jyu_sak.uda's last record holds the highest municipality any entry has, and every
  // municipality has entries.
  ZyusyoSakuin_Rec lastByCity = ZeroRecord<ZyusyoSakuin_Rec>();
  if (LastRecord(r.ZyusyoSakuinReader, lastByCity) &&
      lastByCity.SichosonNo.Get() != RecordsIn(r.SichosonReader)) {
    return t::kDamagedSichoson;
  }
  // The last prefecture's municipalities run to the end of sithyoso.uda: its first one and the
  // last one share a prefecture code.
  Todoufuken_Rec lastPref = ZeroRecord<Todoufuken_Rec>();
  if (LastRecord(r.TodoufukenReader, lastPref)) {
    const std::uint32_t first = lastPref.SichosonNo.Get();
    if (first > RecordsIn(r.SichosonReader)) return t::kDamagedSichoson;
    Sichoson_Rec firstCity = ZeroRecord<Sichoson_Rec>(), lastCity = ZeroRecord<Sichoson_Rec>();
    if (LastRecord(r.SichosonReader, lastCity) && RecordAt(r.SichosonReader, first, firstCity) &&
        firstCity.SichosonCode.View().substr(0, 2) != lastCity.SichosonCode.View().substr(0, 2)) {
      return t::kDamagedTodoufuken;
    }
  }
  return {};
}

}  // namespace pomaret
