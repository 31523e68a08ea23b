/*
 * Checks that each index record type encodes to an exact byte layout. A record starts from
 * `ZeroRecord`, gets its fields set, and is encoded into a buffer of `sizeof(Rec)` bytes by
 * `Encoded`. The result is compared with bytes that `Golden` appends in layout order. Further
 * tests cover string fields cut by byte count even inside a character, a decode round trip, a
 * damaged length byte, clearing with an empty view, and unsigned byte-wise ordering.
 */
#include "index/record_formats.h"

#include <gtest/gtest.h>

#include <vector>

namespace pomaret {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The buffer is exactly `sizeof(Rec)` bytes, and vector equality compares sizes too, so a passing
// golden match also shows the record has no bytes beyond its packed layout.
template <typename Rec>
Bytes Encoded(const Rec& rec) {
  Bytes out(sizeof(Rec));
  EncodeRecord(rec, out.data());
  return out;
}

// Golden bytes built piece by piece from the layout: u32 little-endian, str[n] as length + n bytes.
struct Golden {
  Bytes b;
  // Byte i is `v` shifted right by 8*i, so 0x01020304 appends 04 03 02 01.
  Golden& U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  // Requires text.size() <= cap, since the padding count is cap minus size. The length byte is
  // that size cut to 8 bits. Str(5, "13101") appends 05 and five digits with no padding, and
  // Str(24, "") appends 00 then 24 zeros.
  Golden& Str(std::size_t cap, const std::string& text) {
    b.push_back(static_cast<std::uint8_t>(text.size()));
    b.insert(b.end(), text.begin(), text.end());
    b.insert(b.end(), cap - text.size(), 0);
    return *this;
  }
  Golden& Byte(std::uint8_t v) {
    b.push_back(v);
    return *this;
  }
};

TEST(RecordFormats, PrefectureAndMunicipalityRecordsMatchTheirGoldenBytes) {
  Todoufuken_Rec t = ZeroRecord<Todoufuken_Rec>();
  t.RecNo.Set(13);
  // Each prefecture string is 6 bytes in a capacity of 8, so its field reads 06, six bytes, then
  // two zeros.
  t.TodoufukenKana.Set("\xC4\xB3\xB7\xAE\xB3\xC4");  // ﾄｳｷｮｳﾄ
  t.TodoufukenMei.Set("\x93\x8C\x8B\x9E\x93\x73");   // 東京都
  t.SichosonNo.Set(0x01020304);
  EXPECT_EQ(Encoded(t), Golden()
                            .U32(13)
                            .Str(8, "\xC4\xB3\xB7\xAE\xB3\xC4")
                            .Str(8, "\x93\x8C\x8B\x9E\x93\x73")
                            .U32(0x01020304)
                            .b);

  // 13 kanji are 26 bytes: the field keeps 24, cut between bytes of no character.
  const std::string thirteen = std::string(13 * 2, '\x88');
  Sichoson_Rec s = ZeroRecord<Sichoson_Rec>();
  s.RecNo.Set(1);
  s.SichosonCode.Set("13101");
  s.SichosonKana.Set("");
  // Set stores min(26, 24) bytes, so the length byte reads 24 and the field holds twelve whole
  // double-byte characters.
  s.SichosonMei.Set(thirteen);
  EXPECT_EQ(Encoded(s),
            Golden().U32(1).Str(5, "13101").Str(24, "").Str(24, thirteen.substr(0, 24)).b);
}

TEST(RecordFormats, EntryRecordsCutByteWiseEvenInsideAKanji) {
  // 63 ASCII bytes then one kanji: the 64-byte field ends in the kanji's lead byte.
  const std::string name = std::string(63, 'a') + "\x8A\xBF";
  // Layout up to the name: two u32 (8 bytes), postal code 1+7 and reading 1+10, so the name's
  // length byte sits at offset 27 and its text at 28 through 91.
  Kobetu_Rec k = ZeroRecord<Kobetu_Rec>();
  k.RecNo.Set(147241);
  k.SichosonNo.Set(1892);
  k.YubinBango.Set("1000005");
  k.KobetuKana.Set("\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBB");  // 11 bytes, keeps 10
  k.KobetuMei.Set(name);
  k.JigyosyoFlag = 1;
  const Bytes golden = Golden()
                           .U32(147241)
                           .U32(1892)
                           .Str(7, "1000005")
                           .Str(10, "\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA")
                           .Str(64, name.substr(0, 64))
                           .Byte(1)
                           .b;
  EXPECT_EQ(Encoded(k), golden);
  // Offset 27 + 64 = 91 is the 64th name byte, name[63], the kanji's lead byte 0x8A.
  EXPECT_EQ(golden[27 + 64], 0x8A) << "lone lead byte kept as the last byte of the name";

  // `back` is not zeroed first, so what the check reads comes from `DecodeRecord` filling it from
  // the golden bytes.
  Kobetu_Rec back;
  DecodeRecord(golden.data(), back);
  EXPECT_EQ(back.RecNo.Get(), 147241u);
  EXPECT_EQ(back.KobetuMei.Get(), name.substr(0, 64));
}

TEST(RecordFormats, IndexAndWorkRecordsMatchTheirGoldenBytes) {
  // Three u32 and a 60-byte string field give 12 + 61 = 73 bytes.
  Zyusyo_Rec z = ZeroRecord<Zyusyo_Rec>();
  z.RecNo.Set(2);
  z.KobetuNo.Set(124826);
  z.SichosonNo.Set(7);
  z.Zyusyo.Set("A1");
  EXPECT_EQ(Encoded(z), Golden().U32(2).U32(124826).U32(7).Str(60, "A1").b);

  ZyusyoSakuin_Rec a = ZeroRecord<ZyusyoSakuin_Rec>();
  // The comma operator runs the three Sets in order as one statement.
  a.RecNo.Set(1), a.SichosonNo.Set(2), a.KobetuNo.Set(3);
  EXPECT_EQ(Encoded(a), Golden().U32(1).U32(2).U32(3).b);

  YomiSakuin_Rec y = ZeroRecord<YomiSakuin_Rec>();
  y.RecNo.Set(1), y.KobetuKana.Set("\xB1"), y.KobetuNo.Set(9);
  EXPECT_EQ(Encoded(y), Golden().U32(1).Str(10, "\xB1").U32(9).b);

  KobetuMeiSakuin_Rec m = ZeroRecord<KobetuMeiSakuin_Rec>();
  m.RecNo.Set(1), m.KobetuMeiKey.Set("abcdefgh"), m.KobetuNo.Set(9);
  // The key's capacity is 6, so "abcdefgh" keeps "abcdef" with length byte 6.
  EXPECT_EQ(Encoded(m), Golden().U32(1).Str(6, "abcdef").U32(9).b);

  YubinBango_Rec b = ZeroRecord<YubinBango_Rec>();
  b.RecNo.Set(5), b.YubinBango.Set("0600000"), b.KobetuNo.Set(1);
  EXPECT_EQ(Encoded(b), Golden().U32(5).Str(7, "0600000").U32(1).b);

  // The last field is never set, so the record ends in 61 zero bytes: a length of 0 and 60 bytes
  // of padding.
  Work_Rec w = ZeroRecord<Work_Rec>();
  w.KobetuNo.Set(1), w.SichosonNo.Set(1), w.SichosonCode.Set("01101"), w.YubinBango.Set("0600000");
  w.KobetuKana.Set("\xB1"), w.KobetuMeiKey.Set("xy"), w.KobetuMei.Set("xyz"), w.JigyosyoFlag = 0;
  EXPECT_EQ(Encoded(w), Golden()
                            .U32(1)
                            .U32(1)
                            .Str(5, "01101")
                            .Str(7, "0600000")
                            .Str(10, "\xB1")
                            .Str(6, "xy")
                            .Str(64, "xyz")
                            .Byte(0)
                            .Str(60, "")
                            .b);
}

// A length byte past the capacity is clamped by View, so 200 reads as 6 and no bytes past `text`
// are exposed.
TEST(RecordFormats, ADamagedLengthByteReadsAsTheCapacity) {
  Str<6> s;
  s.Set("abc");
  s.len = 200;
  EXPECT_EQ(s.View().size(), 6u);
}

TEST(RecordFormats, AnEmptyViewWithoutTextClearsAField) {
  // A field of a split CSV line that was never found is a view with no pointer; the sanitizer
  // build fails here if that pointer reaches memcpy.
  Str<6> s;
  s.Set("abc");
  // A default `string_view` has a null data pointer and size 0. Set must take the empty path, zero
  // all six text bytes left from "abc" and set `len` to 0.
  s.Set(std::string_view{});
  EXPECT_EQ(s.len, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.text), 6), std::string(6, '\0'));
}

// The comparison is unsigned, so 0xB1 sorts after 'z' (0x7A). A proper prefix sorts first, and
// embedded NULs count as bytes: "a\0" (2 bytes) is less than "a\0\0" (3 bytes).
TEST(RecordFormats, ByteWiseOrderPutsPrefixesFirstAndHighBytesLast) {
  EXPECT_LT(CompareBytes("ab", "abc"), 0);
  EXPECT_GT(CompareBytes("\xB1", "z"), 0) << "bytes compare unsigned";
  EXPECT_EQ(CompareBytes("", ""), 0);
  EXPECT_LT(CompareBytes(std::string("a\0", 2), std::string("a\0\0", 3)), 0);
}

}  // namespace
}  // namespace pomaret
