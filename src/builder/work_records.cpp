#include "builder/work_records.h"

#include <cstring>

namespace pomaret {

namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

template <std::size_t N>
char* PutText(char* out, const Str<N>& field) {
  const std::string_view text = field.View();
  *out++ = static_cast<char>(text.size());
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

const char* TakeText(const char* p, std::string_view& text) {
  const auto n = static_cast<unsigned char>(*p++);
  text = {p, n};
  return p + n;
}

}  // namespace

void WorkRecords::Add(const Work_Rec& w) {
  const std::size_t packed = sizeof w.KobetuNo.b + sizeof w.SichosonNo.b + 1 + 6 +
                             w.SichosonCode.View().size() + w.YubinBango.View().size() +
                             w.KobetuKana.View().size() + w.KobetuMeiKey.View().size() +
                             w.KobetuMei.View().size() + w.Zyusyo.View().size();
  if (blocks_.empty() || blocks_.back().size() + packed > kBlockBytes) {
    blocks_.emplace_back().reserve(kBlockBytes);
  }
  std::string& block = blocks_.back();
  const std::size_t at = block.size();
  block.resize(at + packed);
  char* out = block.data() + at;
  std::memcpy(out, w.KobetuNo.b, sizeof w.KobetuNo.b);
  out += sizeof w.KobetuNo.b;
  std::memcpy(out, w.SichosonNo.b, sizeof w.SichosonNo.b);
  out += sizeof w.SichosonNo.b;
  *out++ = static_cast<char>(w.JigyosyoFlag);
  out = PutText(out, w.SichosonCode);
  out = PutText(out, w.YubinBango);
  out = PutText(out, w.KobetuKana);
  out = PutText(out, w.KobetuMeiKey);
  out = PutText(out, w.KobetuMei);
  PutText(out, w.Zyusyo);
  ++count_;
}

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
