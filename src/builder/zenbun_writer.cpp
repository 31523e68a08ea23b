/*
 * Gathers one Zenbun_Rec per entry and a shared text pool while the input lines come in. A
 * town-area line whose name leaves a full-width bracket open draws the following lines with the
 * same postal code and municipality into one row. EndRow then gives every record of that row the
 * row's first entry and the same texts. An office line always closes the open row and gets texts
 * of its own. Write closes the last row, takes each record's sum from the work records, and writes
 * the header, the records and the pool.
 */
#include "builder/zenbun_writer.h"

#include <limits>

#include "builder/record_io.h"
#include "platform/codepage.h"

namespace pomaret {

namespace {

// The brackets `text` opens less those it closes: full-width ones in a name, character by
// character so that a trail byte is never taken for one.
int NoteBalance(std::string_view text) {
  int balance = 0;
  // Stepping by CharLengthAt moves over a lead byte and its trail byte as one unit, so only a real
  // lead byte 0x81 is tested.
  for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) {
    if (i + 1 < text.size() && text[i] == '\x81') {
      if (text[i + 1] == '\x69') ++balance;  // （
      if (text[i + 1] == '\x6A') --balance;  // ）
    }
  }
  return balance;
}

// The same for a reading, whose brackets are ASCII (a trail byte is never below 0x40).
int KanaBalance(std::string_view text) {
  int balance = 0;
  for (const char c : text) balance += c == '(' ? 1 : c == ')' ? -1 : 0;
  return balance;
}

std::uint8_t PrefectureNumberOf(std::string_view code) {
  // Two leading ASCII digits give the prefecture number, so "13101" gives 13; a shorter code or
  // one not starting with two digits gives 0.
  if (code.size() < 2 || code[0] < '0' || code[0] > '9' || code[1] < '0' || code[1] > '9') return 0;
  return static_cast<std::uint8_t>((code[0] - '0') * 10 + (code[1] - '0'));
}

}  // namespace

bool ZenbunWriter::AddEntry(std::uint32_t entry, std::string_view code) {
  // An entry out of order is still added, but the failure stays set for every later call and for
  // Write.
  if (entry != recs_.size() + 1) failed_ = true;
  Zenbun_Rec rec = ZeroRecord<Zenbun_Rec>();
  rec.FirstEntry.Set(entry);
  rec.SichosonCode.Set(code);
  rec.TodoufukenNo = PrefectureNumberOf(code);
  recs_.push_back(rec);
  return !failed_;
}

Zenbun_Text ZenbunWriter::AddText(std::string_view text) {
  Zenbun_Text ref = ZeroRecord<Zenbun_Text>();
  // Offsets and lengths in the pool are 32-bit, so a text that would pass that range sets failed_
  // and gets an all-zero reference without being appended.
  if (text.size() > std::numeric_limits<std::uint32_t>::max() - text_.size()) {
    failed_ = true;
    return ref;
  }
  ref.Offset.Set(static_cast<std::uint32_t>(text_.size()));
  ref.Length.Set(static_cast<std::uint32_t>(text.size()));
  text_.append(text);
  return ref;
}

void ZenbunWriter::EndRow() {
  if (!rowOpen_) return;
  rowOpen_ = false;
  // The texts are added once per row, not once per line. The empty office text gets the current
  // pool end as its offset and length 0.
  const Zenbun_Text town = AddText(rowTown_);
  const Zenbun_Text kana = AddText(rowKana_);
  const Zenbun_Text office = AddText({});
  // Every record of the row takes the FirstEntry of the row's first record.
  const U32Le first = recs_[rowFirst_].FirstEntry;
  for (std::size_t i = rowFirst_; i < recs_.size(); ++i) {
    recs_[i].FirstEntry = first;
    recs_[i].Town = town;
    recs_[i].Kana = kana;
    recs_[i].Office = office;
  }
}

bool ZenbunWriter::AddTownArea(std::uint32_t entry, const SplitLine& line) {
  using namespace ken_all_field;
  const std::string_view postal = line.quoted[kPostalCode];
  const std::string_view name = line.quoted[kName];
  const std::string_view kana = line.quoted[kKana];
  // The data goes on with a note on the next lines of the same code and municipality, repeating
  // the reading unless the reading's own note is open too.
  const bool goesOn = rowOpen_ && openNotes_ > 0 && rowLines_ < kRowLinesMax &&
                      postal == rowPostal_ && line.code == rowCity_;
  if (goesOn) {
    rowTown_.append(name);
    openNotes_ += NoteBalance(name);
    // While the reading's own bracket is closed, the reading repeated on the continuing line is
    // not appended.
    if (openKana_ > 0) {
      rowKana_.append(kana);
      openKana_ += KanaBalance(kana);
    }
    ++rowLines_;
  } else {
    EndRow();
    rowOpen_ = true;
    rowFirst_ = recs_.size();
    rowLines_ = 1;
    rowTown_.assign(name);
    rowKana_.assign(kana);
    rowPostal_.assign(postal);
    rowCity_.assign(line.code);
    openNotes_ = NoteBalance(name);
    openKana_ = KanaBalance(kana);
  }
  // Each line adds its own record, whether or not it continues a row.
  return AddEntry(entry, line.code);
}

bool ZenbunWriter::AddOffice(std::uint32_t entry, const SplitLine& line) {
  using namespace jigyosyo_field;
  EndRow();
  if (!AddEntry(entry, line.code)) return false;
  Zenbun_Rec& rec = recs_.back();
  // The office's town text is the town field followed by the block field.
  rec.Town = AddText(std::string(line.quoted[kTown]).append(line.quoted[kBlock]));
  rec.Kana = AddText(line.quoted[kKana]);
  rec.Office = AddText(line.quoted[kName]);
  // failed_ also covers an AddText that passed the pool's range.
  return !failed_;
}

bool ZenbunWriter::Write(TFileStream& out, const WorkRecords& entries) {
  EndRow();
  // `i` walks recs_ in step with the work records in their order of adding, so the counts must be
  // equal.
  if (failed_ || entries.size() != recs_.size()) return false;
  std::size_t i = 0;
  entries.ForEach(
      [&](const WorkEntry& w) { recs_[i++].KobetuSum.Set(KobetuSum(KobetuRecordOf(w))); });
  const Zenbun_Header header = ZenbunHeader(static_cast<std::uint32_t>(recs_.size()),
                                            static_cast<std::uint32_t>(text_.size()));
  if (!out.WriteExact(&header, sizeof header)) return false;
  RecordAppender app(out, kRecLen<Zenbun_Rec>);
  for (const Zenbun_Rec& rec : recs_) app.Append(rec);
  // An empty pool is not written.
  return app.Flush() && (text_.empty() || out.WriteExact(text_.data(), text_.size()));
}

}  // namespace pomaret
