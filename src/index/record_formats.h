// On-disk layout of the nine index files. These layouts are a file format shared with every index
// set already built: never change a size or an offset.
//
// Every file is a plain sequence of fixed-length records: no header, no padding. Record r (from 1)
// starts at byte (r - 1) * length, and every record of the eight set files begins with its own
// number RecNo. u32 = unsigned little-endian; str[n] = length byte + n bytes, code page 932.
//
// clang-format off
//   file          record               len  offset: field
//   todofuk.uda   Todoufuken_Rec        26  0 RecNo  4 TodoufukenKana str[8]  13 TodoufukenMei str[8]  22 SichosonNo
//   sithyoso.uda  Sichoson_Rec          60  0 RecNo  4 SichosonCode str[5]  10 SichosonKana str[24]  35 SichosonMei str[24]
//   kobetu.uda    Kobetu_Rec            93  0 RecNo  4 SichosonNo  8 YubinBango str[7]  16 KobetuKana str[10]  27 KobetuMei str[64]  92 JigyosyoFlag byte
//   jyusyo.uda    Zyusyo_Rec            73  0 RecNo  4 KobetuNo  8 SichosonNo  12 Zyusyo str[60]
//   jyu_sak.uda   ZyusyoSakuin_Rec      12  0 RecNo  4 SichosonNo  8 KobetuNo
//   yomi_sak.uda  YomiSakuin_Rec        19  0 RecNo  4 KobetuKana str[10]  15 KobetuNo
//   kobe_sak.uda  KobetuMeiSakuin_Rec   15  0 RecNo  4 KobetuMeiKey str[6]  11 KobetuNo
//   ban_sak.uda   YubinBango_Rec        16  0 RecNo  4 YubinBango str[7]  12 KobetuNo
//   work.uda      Work_Rec             167  0 KobetuNo  4 SichosonNo  8 SichosonCode str[5]  14 YubinBango str[7]  22 KobetuKana str[10]  33 KobetuMeiKey str[6]  40 KobetuMei str[64]  105 JigyosyoFlag byte  106 Zyusyo str[60]
// clang-format on
//
// The builder zero-fills every byte after a string's text, so equal data give equal files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "index/byte_coding.h"

namespace pomaret {

struct Todoufuken_Rec {
  U32Le RecNo;
  Str<8> TodoufukenKana;
  Str<8> TodoufukenMei;
  U32Le SichosonNo;
};

struct Sichoson_Rec {
  U32Le RecNo;
  Str<5> SichosonCode;
  Str<24> SichosonKana;
  Str<24> SichosonMei;
};

struct Kobetu_Rec {
  U32Le RecNo;
  U32Le SichosonNo;
  Str<7> YubinBango;
  Str<10> KobetuKana;
  Str<64> KobetuMei;
  std::uint8_t JigyosyoFlag;
};

struct Zyusyo_Rec {
  U32Le RecNo;
  U32Le KobetuNo;
  U32Le SichosonNo;
  Str<60> Zyusyo;
};

struct ZyusyoSakuin_Rec {
  U32Le RecNo;
  U32Le SichosonNo;
  U32Le KobetuNo;
};

struct YomiSakuin_Rec {
  U32Le RecNo;
  Str<10> KobetuKana;
  U32Le KobetuNo;
};

struct KobetuMeiSakuin_Rec {
  U32Le RecNo;
  Str<6> KobetuMeiKey;
  U32Le KobetuNo;
};

struct YubinBango_Rec {
  U32Le RecNo;
  Str<7> YubinBango;
  U32Le KobetuNo;
};

struct Work_Rec {
  U32Le KobetuNo;
  U32Le SichosonNo;
  Str<5> SichosonCode;
  Str<7> YubinBango;
  Str<10> KobetuKana;
  Str<6> KobetuMeiKey;
  Str<64> KobetuMei;
  std::uint8_t JigyosyoFlag;
  Str<60> Zyusyo;
};

// Record lengths, kept beside the layouts they measure.
template <typename Rec>
inline constexpr std::size_t kRecLen = sizeof(Rec);

#define POMARET_CHECK_LAYOUT(Rec, len) \
  static_assert(std::is_trivially_copyable_v<Rec> && alignof(Rec) == 1 && sizeof(Rec) == (len))
POMARET_CHECK_LAYOUT(Todoufuken_Rec, 26);
POMARET_CHECK_LAYOUT(Sichoson_Rec, 60);
POMARET_CHECK_LAYOUT(Kobetu_Rec, 93);
POMARET_CHECK_LAYOUT(Zyusyo_Rec, 73);
POMARET_CHECK_LAYOUT(ZyusyoSakuin_Rec, 12);
POMARET_CHECK_LAYOUT(YomiSakuin_Rec, 19);
POMARET_CHECK_LAYOUT(KobetuMeiSakuin_Rec, 15);
POMARET_CHECK_LAYOUT(YubinBango_Rec, 16);
POMARET_CHECK_LAYOUT(Work_Rec, 167);
#undef POMARET_CHECK_LAYOUT

static_assert(offsetof(Todoufuken_Rec, TodoufukenMei) == 13 &&
              offsetof(Todoufuken_Rec, SichosonNo) == 22);
static_assert(offsetof(Sichoson_Rec, SichosonKana) == 10 &&
              offsetof(Sichoson_Rec, SichosonMei) == 35);
static_assert(offsetof(Kobetu_Rec, YubinBango) == 8 && offsetof(Kobetu_Rec, KobetuKana) == 16 &&
              offsetof(Kobetu_Rec, KobetuMei) == 27 && offsetof(Kobetu_Rec, JigyosyoFlag) == 92);
static_assert(offsetof(Zyusyo_Rec, SichosonNo) == 8 && offsetof(Zyusyo_Rec, Zyusyo) == 12);
static_assert(offsetof(ZyusyoSakuin_Rec, KobetuNo) == 8);
static_assert(offsetof(YomiSakuin_Rec, KobetuNo) == 15);
static_assert(offsetof(KobetuMeiSakuin_Rec, KobetuNo) == 11);
static_assert(offsetof(YubinBango_Rec, KobetuNo) == 12);
static_assert(offsetof(Work_Rec, SichosonCode) == 8 && offsetof(Work_Rec, YubinBango) == 14 &&
              offsetof(Work_Rec, KobetuKana) == 22 && offsetof(Work_Rec, KobetuMeiKey) == 33 &&
              offsetof(Work_Rec, KobetuMei) == 40 && offsetof(Work_Rec, JigyosyoFlag) == 105 &&
              offsetof(Work_Rec, Zyusyo) == 106);

// Encode and decode: records are made of bytes only, so the copy is the coding.
template <typename Rec>
inline void EncodeRecord(const Rec& rec, std::uint8_t* out) {
  std::memcpy(out, &rec, sizeof(Rec));
}
template <typename Rec>
inline void DecodeRecord(const std::uint8_t* in, Rec& rec) {
  std::memcpy(&rec, in, sizeof(Rec));
}
// A record with every byte zero, the start of every record the builder writes.
template <typename Rec>
inline Rec ZeroRecord() {
  Rec rec;
  std::memset(&rec, 0, sizeof(Rec));
  return rec;
}

}  // namespace pomaret
