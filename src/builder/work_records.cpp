/*
 * Packs work records into 1 MiB blocks: the two number fields' bytes, the flag byte, then six
 * texts, each behind one length byte. Unpack reads the same layout back in the same order for
 * ForEach. The texts of the WorkEntry it fills view the block in place. WorkRecordOf and
 * KobetuRecordOf turn one entry into the fixed-width records of the two files.
 */
#include "builder/work_records.h"

#include <algorithm>
#include <cstring>

namespace pomaret {

namespace {

// A record that would pass the end of a block starts a new block, and the old block's tail stays
// unused.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

// The memcpy is skipped for an empty text, whose data() may be null.
char* PutText(char* out, std::string_view text) {
  *out++ = static_cast<char>(text.size());
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// Only Str<N> has a specialization, so Cut compiles only for text fields, and it cuts to N.
template <typename Field>
struct Capacity;
template <std::size_t N>
struct Capacity<Str<N>> {
  static constexpr std::size_t value = N;
};

template <typename Field>
std::string_view Cut(std::string_view text) {
  return text.substr(0, std::min(text.size(), Capacity<Field>::value));
}

// The length byte is read as unsigned, so lengths from 128 to 255 are not taken as negative.
const char* TakeText(const char* p, std::string_view& text) {
  const auto n = static_cast<unsigned char>(*p++);
  text = {p, n};
  return p + n;
}

}  // namespace

Work_Rec WorkRecordOf(const WorkEntry& e) {
  // Every byte is set below: the texts zero-fill their fields.
  Work_Rec w;
  w.KobetuNo = e.KobetuNo;
  w.SichosonNo = e.SichosonNo;
  w.SichosonCode.Set(e.SichosonCode);
  w.YubinBango.Set(e.YubinBango);
  w.KobetuKana.Set(e.KobetuKana);
  w.KobetuMeiKey.Set(e.KobetuMeiKey);
  w.KobetuMei.Set(e.KobetuMei);
  w.JigyosyoFlag = e.JigyosyoFlag;
  w.Zyusyo.Set(e.Zyusyo);
  return w;
}

Kobetu_Rec KobetuRecordOf(const WorkEntry& e) {
  // Every field of Kobetu_Rec not set below stays zero.
  Kobetu_Rec r = ZeroRecord<Kobetu_Rec>();
  r.RecNo = e.KobetuNo;
  r.SichosonNo = e.SichosonNo;
  r.YubinBango.Set(e.YubinBango);
  r.KobetuKana.Set(e.KobetuKana);
  r.KobetuMei.Set(e.KobetuMei);
  r.JigyosyoFlag = e.JigyosyoFlag;
  return r;
}

void WorkRecords::Add(const Work_Rec& w) {
  // The views point into `w` only for this call, because Add(WorkEntry) copies their bytes into a
  // block.
  Add(WorkEntry{w.KobetuNo, w.SichosonNo, w.JigyosyoFlag, w.SichosonCode.View(),
                w.YubinBango.View(), w.KobetuKana.View(), w.KobetuMeiKey.View(), w.KobetuMei.View(),
                w.Zyusyo.View()});
}

void WorkRecords::Add(const WorkEntry& e) {
  // Cutting first keeps the packed size and the length byte equal to what the field holds: a
  // 40-byte text for a Str<30> field packs as 30 bytes.
  const std::string_view code = Cut<decltype(Work_Rec::SichosonCode)>(e.SichosonCode);
  const std::string_view postal = Cut<decltype(Work_Rec::YubinBango)>(e.YubinBango);
  const std::string_view kana = Cut<decltype(Work_Rec::KobetuKana)>(e.KobetuKana);
  const std::string_view nameKey = Cut<decltype(Work_Rec::KobetuMeiKey)>(e.KobetuMeiKey);
  const std::string_view name = Cut<decltype(Work_Rec::KobetuMei)>(e.KobetuMei);
  const std::string_view address = Cut<decltype(Work_Rec::Zyusyo)>(e.Zyusyo);
  // The 1 is the flag byte and the 6 is one length byte for each of the six texts, so a record
  // with all texts empty takes 2 number fields plus 7 bytes.
  const std::size_t packed = sizeof e.KobetuNo.b + sizeof e.SichosonNo.b + 1 + 6 + code.size() +
                             postal.size() + kana.size() + nameKey.size() + name.size() +
                             address.size();
  // A new block is started when there is none yet or when the record would not fit in the rest of
  // the last one.
  if (blocks_.empty() || blocks_.back().used + packed > kBlockBytes) {
    // Not zeroed: only what is packed is ever read.
    blocks_.push_back({std::unique_ptr<char[]>(new char[kBlockBytes]), 0});
  }
  Block& block = blocks_.back();
  char* out = block.bytes.get() + block.used;
  // `used` moves past the whole record before it is written, and `out` then walks the reserved
  // bytes.
  block.used += packed;
  std::memcpy(out, e.KobetuNo.b, sizeof e.KobetuNo.b);
  out += sizeof e.KobetuNo.b;
  std::memcpy(out, e.SichosonNo.b, sizeof e.SichosonNo.b);
  out += sizeof e.SichosonNo.b;
  *out++ = static_cast<char>(e.JigyosyoFlag);
  out = PutText(out, code);
  out = PutText(out, postal);
  out = PutText(out, kana);
  out = PutText(out, nameKey);
  out = PutText(out, name);
  // The returned end is not needed, because `used` already covers the record.
  PutText(out, address);
  ++count_;
}

// This returns the address just past the record, which ForEach compares with the block's used end
// to stop.
const char* WorkRecords::Unpack(const char* p, WorkEntry& e) {
  std::memcpy(e.KobetuNo.b, p, sizeof e.KobetuNo.b);
  p += sizeof e.KobetuNo.b;
  std::memcpy(e.SichosonNo.b, p, sizeof e.SichosonNo.b);
  p += sizeof e.SichosonNo.b;
  e.JigyosyoFlag = static_cast<std::uint8_t>(*p++);
  p = TakeText(p, e.SichosonCode);
  p = TakeText(p, e.YubinBango);
  p = TakeText(p, e.KobetuKana);
  p = TakeText(p, e.KobetuMeiKey);
  p = TakeText(p, e.KobetuMei);
  return TakeText(p, e.Zyusyo);
}

}  // namespace pomaret
