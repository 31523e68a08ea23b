/*
 * These functions write the header of zenbun.uda, sum an entry's kobetu.uda record, and read one
 * entry's row back. Open must take the stream before Read gives anything. Read finds the entry's
 * record by its computed position and accepts it only when its KobetuSum matches the caller's
 * kobetu record. It then fetches the three texts through ReadText, which bounds each one by the
 * text size that Open kept.
 */
#include "index/zenbun_file.h"

namespace pomaret {

Zenbun_Header ZenbunHeader(std::uint32_t entries, std::uint32_t textSize) {
  Zenbun_Header h;
  std::memset(&h, 0, sizeof h);
  std::memcpy(h.Magic, kZenbunMagic, sizeof h.Magic);
  h.Version.Set(kZenbunVersion);
  h.EntryCount.Set(entries);
  h.RecLen.Set(kRecLen<Zenbun_Rec>);
  h.TextSize.Set(textSize);
  return h;
}

// The sum runs over the encoded bytes, so it depends only on the record's form on disk.
std::uint32_t KobetuSum(const Kobetu_Rec& rec) {
  std::uint8_t bytes[kRecLen<Kobetu_Rec>];
  EncodeRecord(rec, bytes);
  std::uint32_t sum = 2166136261u;
  for (const std::uint8_t b : bytes) sum = (sum ^ b) * 16777619u;
  return sum;
}

void ZenbunFile::Open(std::unique_ptr<TFileStream> stream, std::uint64_t entries) {
  // The stream is dropped first, so a failed Open leaves the file closed even if it was open
  // before.
  stream_.reset();
  if (!stream) return;
  Zenbun_Header h;
  if (!stream->ReadAt(0, &h, sizeof h)) return;
  const std::uint64_t count = h.EntryCount.Get();
  // This is where the text begins. For example, 10 entries give 32 + 10 * 39 = 422, so the file
  // must be exactly 422 + TextSize bytes.
  const std::uint64_t records = sizeof h + count * kRecLen<Zenbun_Rec>;
  if (std::memcmp(h.Magic, kZenbunMagic, sizeof h.Magic) != 0 ||
      h.Version.Get() != kZenbunVersion || h.RecLen.Get() != kRecLen<Zenbun_Rec> ||
      count != entries || stream->Size() < 0 ||
      static_cast<std::uint64_t>(stream->Size()) != records + h.TextSize.Get()) {
    return;
  }
  entries_ = static_cast<std::uint32_t>(count);
  textAt_ = records;
  textSize_ = h.TextSize.Get();
  stream_ = std::move(stream);
}

bool ZenbunFile::ReadText(const Zenbun_Text& text, std::string& out) const {
  const std::uint64_t offset = text.Offset.Get();
  const std::uint64_t length = text.Length.Get();
  // Offset is checked first so the subtraction cannot wrap. For example, with TextSize 100, offset
  // 90 and length 20, 20 > 10 rejects the text.
  if (offset > textSize_ || length > textSize_ - offset) return false;
  out.resize(static_cast<std::size_t>(length));
  return length == 0 ||
         stream_->ReadAt(static_cast<std::int64_t>(textAt_ + offset), out.data(), out.size());
}

bool ZenbunFile::Read(std::uint32_t entry, const Kobetu_Rec& kobetu, ZenbunRow& row) const {
  if (!stream_ || entry == 0 || entry > entries_) return false;
  Zenbun_Rec rec;
  std::uint8_t bytes[kRecLen<Zenbun_Rec>];
  const std::uint64_t at = sizeof(Zenbun_Header) + (entry - 1ull) * kRecLen<Zenbun_Rec>;
  if (!stream_->ReadAt(static_cast<std::int64_t>(at), bytes, sizeof bytes)) return false;
  DecodeRecord(bytes, rec);
  // A row begins on its own entry or on an earlier one, so FirstEntry must lie between 1 and
  // entry.
  if (rec.KobetuSum.Get() != KobetuSum(kobetu) || rec.FirstEntry.Get() == 0 ||
      rec.FirstEntry.Get() > entry) {
    return false;
  }
  row.firstEntry = rec.FirstEntry.Get();
  row.municipalityCode = rec.SichosonCode.Get();
  row.prefectureNo = rec.TodoufukenNo;
  return ReadText(rec.Town, row.town) && ReadText(rec.Kana, row.kana) &&
         ReadText(rec.Office, row.office);
}

}  // namespace pomaret
