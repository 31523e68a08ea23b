#include "builder/work_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pomaret {
namespace {

std::string Bytes(const Work_Rec& w) {
  std::string out(sizeof w, '\0');
  EncodeRecord(w, reinterpret_cast<std::uint8_t*>(out.data()));
  return out;
}

// The record that `e` stands for, as work.uda holds it.
Work_Rec Rebuilt(const WorkEntry& e) {
  Work_Rec w = ZeroRecord<Work_Rec>();
  w.KobetuNo = e.KobetuNo;
  w.SichosonNo = e.SichosonNo;
  w.JigyosyoFlag = e.JigyosyoFlag;
  w.SichosonCode.Set(e.SichosonCode);
  w.YubinBango.Set(e.YubinBango);
  w.KobetuKana.Set(e.KobetuKana);
  w.KobetuMeiKey.Set(e.KobetuMeiKey);
  w.KobetuMei.Set(e.KobetuMei);
  w.Zyusyo.Set(e.Zyusyo);
  return w;
}

// Texts of any byte value.
std::string Text(std::uint32_t no, std::size_t textLength) {
  std::string text;
  for (std::size_t i = 0; i < textLength; ++i) text.push_back(static_cast<char>((no + i) & 0xFF));
  return text;
}

Work_Rec Record(std::uint32_t no, std::size_t textLength, std::uint8_t flag) {
  Work_Rec w = ZeroRecord<Work_Rec>();
  w.KobetuNo.Set(no);
  w.SichosonNo.Set(0xFEDCBA98u - no);
  w.JigyosyoFlag = flag;
  // Cut at each field's capacity.
  const std::string text = Text(no, textLength);
  w.SichosonCode.Set(text);
  w.YubinBango.Set(text);
  w.KobetuKana.Set(text);
  w.KobetuMeiKey.Set(text);
  w.KobetuMei.Set(text);
  w.Zyusyo.Set(text);
  return w;
}

TEST(WorkRecords, GiveBackEveryFieldOfEveryRecordInTheOrderAdded) {
  // Empty, short and full texts, and enough records to fill several blocks of memory.
  // Every other record is added as the line steps give it: its texts not yet cut to the fields.
  std::vector<Work_Rec> added;
  WorkRecords records;
  for (std::uint32_t i = 0; i < 20000; ++i) {
    const std::size_t lengths[] = {0, 1, 5, 64, 200};
    added.push_back(Record(i + 1, lengths[i % 5], static_cast<std::uint8_t>(i % 3 == 0)));
    if (i % 2 == 0) {
      records.Add(added.back());
      continue;
    }
    const Work_Rec& w = added.back();
    const std::string text = Text(i + 1, lengths[i % 5]);
    records.Add(
        WorkEntry{w.KobetuNo, w.SichosonNo, w.JigyosyoFlag, text, text, text, text, text, text});
  }
  EXPECT_EQ(records.size(), added.size());

  std::size_t seen = 0;
  records.ForEach([&](const WorkEntry& e) {
    ASSERT_LT(seen, added.size());
    EXPECT_EQ(Bytes(Rebuilt(e)), Bytes(added[seen])) << "record " << seen;
    ++seen;
  });
  EXPECT_EQ(seen, added.size());
}

TEST(WorkRecords, AnEmptySetPassesNothing) {
  WorkRecords records;
  int calls = 0;
  records.ForEach([&](const WorkEntry&) { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(records.size(), 0u);
}

}  // namespace
}  // namespace pomaret
