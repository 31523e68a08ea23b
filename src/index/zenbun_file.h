// zenbun.uda, the whole text of every entry: the names, readings and office addresses as the data
// publishes them, which the eight files keep cut to their fields. The builder writes it with the
// set, from the same input, and commits it with the set; answers that hand rows on (the named
// answer, the batch, the HTTP service) read rows from it. A set built without it, or with one that
// does not hold together, answers from the eight files alone.
//
// clang-format off
//   offset  field                     (u32 = unsigned little-endian)
//   header, 32 bytes:
//    0 Magic char[8] "PMZENBUN"   8 Version u32 (1)   12 EntryCount u32 N   16 RecLen u32 (39)
//   20 TextSize u32   24 Reserved, 8 zero bytes
//   then N Zenbun_Rec, entry r (from 1) at byte 32 + (r - 1) * 39:
//    0 FirstEntry u32       the entry whose line the row begins on: itself, or, for a line that
//                           goes on with the note the line before left open, the first of its lines
//    4 KobetuSum u32        FNV-1a of the entry's kobetu.uda record: a companion left by another
//                           build (of other data) fails it and is not read
//    8 SichosonCode str[5]  the data's first field: the local government code (JIS X 0402)
//   14 TodoufukenNo byte    the prefecture number, its first two digits; 0 when they are none
//   15 Town   text          a town area's whole name with its notes, its lines joined; an office's
//                           address
//   23 Kana   text          the whole reading, half-width katakana, as published; a town area's
//                           lines joined where the reading goes on, too
//   31 Office text          an office's name; empty for a town area
//   then TextSize bytes of text, code page 932; text = Offset u32 + Length u32 into them.
//   The entries of one row share their texts. The file ends with the text.
// clang-format on
//
// Readings are kept half-width as published, the form every other reading of the set has; the
// answers turn them full-width with the one routine they already use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "index/byte_coding.h"
#include "index/record_formats.h"
#include "platform/file_stream.h"

namespace pomaret {

struct Zenbun_Header {
  char Magic[8];
  U32Le Version;
  U32Le EntryCount;
  U32Le RecLen;
  U32Le TextSize;
  std::uint8_t Reserved[8];
};

struct Zenbun_Text {
  U32Le Offset;
  U32Le Length;
};

struct Zenbun_Rec {
  U32Le FirstEntry;
  U32Le KobetuSum;
  Str<5> SichosonCode;
  std::uint8_t TodoufukenNo;
  Zenbun_Text Town;
  Zenbun_Text Kana;
  Zenbun_Text Office;
};

inline constexpr char kZenbunMagic[8] = {'P', 'M', 'Z', 'E', 'N', 'B', 'U', 'N'};
inline constexpr std::uint32_t kZenbunVersion = 1;

static_assert(std::is_trivially_copyable_v<Zenbun_Header> && alignof(Zenbun_Header) == 1 &&
              sizeof(Zenbun_Header) == 32);
static_assert(std::is_trivially_copyable_v<Zenbun_Rec> && alignof(Zenbun_Rec) == 1 &&
              sizeof(Zenbun_Rec) == 39);
static_assert(offsetof(Zenbun_Header, EntryCount) == 12 && offsetof(Zenbun_Header, TextSize) == 20);
static_assert(offsetof(Zenbun_Rec, KobetuSum) == 4 && offsetof(Zenbun_Rec, SichosonCode) == 8 &&
              offsetof(Zenbun_Rec, TodoufukenNo) == 14 && offsetof(Zenbun_Rec, Town) == 15 &&
              offsetof(Zenbun_Rec, Kana) == 23 && offsetof(Zenbun_Rec, Office) == 31);

// The header of a file of `entries` records and `textSize` bytes of text.
Zenbun_Header ZenbunHeader(std::uint32_t entries, std::uint32_t textSize);
// The sum a Zenbun_Rec keeps of its entry's kobetu.uda record.
std::uint32_t KobetuSum(const Kobetu_Rec& rec);

// One entry's whole text, as read.
struct ZenbunRow {
  std::uint32_t firstEntry = 0;
  std::string municipalityCode;
  std::uint32_t prefectureNo = 0;
  std::string town, kana, office;
};

// An open zenbun.uda. Every read is checked against the file's size, so a damaged file gives no
// row rather than bytes from outside it.
class ZenbunFile {
 public:
  // Takes `stream` when its header fits a set of `entries` entries and its size is exactly what
  // the header says; otherwise stays closed.
  void Open(std::unique_ptr<TFileStream> stream, std::uint64_t entries);
  void Close() { stream_.reset(); }
  bool IsOpen() const { return stream_ != nullptr; }
  // The row of entry `entry`, whose kobetu.uda record is `kobetu`; false when the file is closed,
  // the entry is not in it, its record does not belong to `kobetu` or its texts lie outside.
  bool Read(std::uint32_t entry, const Kobetu_Rec& kobetu, ZenbunRow& row) const;

 private:
  bool ReadText(const Zenbun_Text& text, std::string& out) const;

  std::unique_ptr<TFileStream> stream_;
  std::uint32_t entries_ = 0;
  std::uint64_t textAt_ = 0;
  std::uint32_t textSize_ = 0;
};

}  // namespace pomaret
