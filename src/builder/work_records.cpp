#include "builder/work_records.h"

#include <cstring>

namespace pomaret {

namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

template <std::size_t N>
void PutText(std::string& out, const Str<N>& field) {
  const std::string_view text = field.View();
  out.push_back(static_cast<char>(text.size()));
  out.append(text);
}

template <std::size_t N>
const char* TakeText(const char* p, Str<N>& field) {
  const auto n = static_cast<unsigned char>(*p++);
  field.Set({p, n});
  return p + n;
}

}  // namespace

void WorkRecords::Add(const Work_Rec& w) {
  // The most a packed record can take: the file's record is the same fields at full capacity.
  if (blocks_.empty() || blocks_.back().size() + sizeof(Work_Rec) > kBlockBytes) {
    blocks_.emplace_back().reserve(kBlockBytes);
  }
  std::string& out = blocks_.back();
  out.append(reinterpret_cast<const char*>(w.KobetuNo.b), sizeof w.KobetuNo.b);
  out.append(reinterpret_cast<const char*>(w.SichosonNo.b), sizeof w.SichosonNo.b);
  out.push_back(static_cast<char>(w.JigyosyoFlag));
  PutText(out, w.SichosonCode);
  PutText(out, w.YubinBango);
  PutText(out, w.KobetuKana);
  PutText(out, w.KobetuMeiKey);
  PutText(out, w.KobetuMei);
  PutText(out, w.Zyusyo);
  ++count_;
}

const char* WorkRecords::Unpack(const char* p, Work_Rec& w) {
  std::memcpy(w.KobetuNo.b, p, sizeof w.KobetuNo.b);
  p += sizeof w.KobetuNo.b;
  std::memcpy(w.SichosonNo.b, p, sizeof w.SichosonNo.b);
  p += sizeof w.SichosonNo.b;
  w.JigyosyoFlag = static_cast<std::uint8_t>(*p++);
  p = TakeText(p, w.SichosonCode);
  p = TakeText(p, w.YubinBango);
  p = TakeText(p, w.KobetuKana);
  p = TakeText(p, w.KobetuMeiKey);
  p = TakeText(p, w.KobetuMei);
  return TakeText(p, w.Zyusyo);
}

}  // namespace pomaret
