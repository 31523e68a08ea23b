// The reading algorithms shared by the reader groups, each written once: the sequential reader,
// the direct reader by record number, and the binary search over an ordered file. They read one
// record per call from disk and leave the stream just behind the current record.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "index/reader_group.h"
#include "platform/message_sink.h"

namespace pomaret {

// Moves to `offset` from the start and reads one record into `rec`; false when the position lies
// before the start or the whole record cannot be read (`rec` then keeps what it held).
template <typename RecT>
bool ReadRecordAt(TFileStream& stream, std::int64_t offset, RecT& rec) {
  std::uint8_t buf[sizeof(RecT)];
  if (!stream.ReadAt(offset, buf, sizeof buf)) return false;
  DecodeRecord(buf, rec);
  return true;
}

// Calls `visit(rec)` for each whole record of the group's file, in order, leaving the stream where
// it was; false when a read failed before the last whole record.
template <typename Group, typename Visit>
bool ForEachRecord(Group& g, Visit visit) {
  if (!g.Stream) return false;
  const std::int64_t was = g.Stream->Position();
  typename Group::Record rec;
  bool whole = true;
  for (std::int64_t at = 0; at + g.RecLen <= g.FileSize; at += g.RecLen) {
    if (!ReadRecordAt(*g.Stream, at, rec)) {
      whole = false;
      break;
    }
    visit(rec);
  }
  g.Stream->Seek(was, SeekOrigin::Beginning);
  return whole;
}

// Clears the flags for a new read; false (with Eof set) when the group has no open file.
template <typename Group>
bool StartRead(Group& g) {
  g.NotFound = 0;
  g.Eof = 0;
  if (!g.Stream) g.Eof = 1;
  return g.Stream != nullptr;
}

// Reports a failed read and leaves the group at its end.
template <typename Group>
void FailRead(Group& g, MessageSink& sink, const std::string& text) {
  sink.ShowMessage(text);
  g.Eof = 1;
}

// The next record after the current one. Expects nothing; leaves Rec, NotFound, Eof. At the end
// of the file Eof is set and Rec keeps the previous record.
template <typename Group>
void ReadNextRecord(Group& g, MessageSink& sink, const std::string& readFailed) {
  if (!StartRead(g)) return;
  if (g.Stream->Position() + 1 >= g.FileSize) {
    g.Eof = 1;
    return;
  }
  if (!ReadRecordAt(*g.Stream, g.Stream->Position(), g.Rec)) {
    FailRead(g, sink, readFailed);
    g.NotFound = 1;
  }
}

// The record numbered Target, read at its computed position. Expects Target; leaves Rec,
// NotFound, Eof.
template <typename Group>
void ReadDirectRecord(Group& g, MessageSink& sink, const std::string& readFailed,
                      const std::string& wrongNumber) {
  if (!StartRead(g)) return;
  const std::int64_t offset = (static_cast<std::int64_t>(g.Target) - 1) * g.RecLen;
  if (!ReadRecordAt(*g.Stream, offset, g.Rec)) return FailRead(g, sink, readFailed);
  if (g.Rec.RecNo.Get() != g.Target) {
    FailRead(g, sink, wrongNumber + std::to_string(g.Rec.RecNo.Get()));
    g.NotFound = 1;
  }
}

// The read-failure texts of one binary search: first record, last record, a probe, the record
// after the last probe.
struct SearchTexts {
  const std::string& first;
  const std::string& last;
  const std::string& probe;
  const std::string& after;
};

enum class SearchGoal {
  FirstNotBelow,  // the first record whose key is not below the value
  Exact,          // stops at the first probe whose key equals the value
};

// Binary search moving by record-number differences from the current position. `compare(rec)`
// gives the sign of key(rec) - value. Leaves Rec, NotFound, Eof; Eof when every key lies below the
// value, on a failed read, or when the probes run out.
template <typename Group, typename Compare>
void SearchRecord(Group& g, Compare compare, SearchGoal goal, MessageSink& sink,
                  const SearchTexts& texts) {
  if (!StartRead(g)) return;
  auto fail = [&](const std::string& text) { FailRead(g, sink, text); };
  if (!ReadRecordAt(*g.Stream, 0, g.Rec)) return fail(texts.first);
  if (compare(g.Rec) >= 0) return;

  std::int64_t lo = g.Rec.RecNo.Get();
  if (!ReadRecordAt(*g.Stream, g.FileSize - g.RecLen, g.Rec)) return fail(texts.last);
  const int lastOrder = compare(g.Rec);
  if (lastOrder < 0) {
    g.Eof = 1;
    return;
  }
  if (goal == SearchGoal::Exact && lastOrder == 0) return;

  std::int64_t hi = g.Rec.RecNo.Get();
  std::int64_t step = (lo - hi) / 2;
  // A well-formed file of n records needs at most bit_width(n) probes. Record numbers that lie
  // (a damaged or foreign file) could make the steps cycle; the bound ends such a search.
  const auto records = static_cast<std::uint64_t>(g.FileSize / g.RecLen);
  int probesLeft = std::bit_width(records) + 2;
  while (step != 0) {
    if (probesLeft-- == 0) {
      g.Eof = 1;
      return;
    }
    const std::int64_t target = g.Stream->Position() + (step - 1) * g.RecLen;
    if (!ReadRecordAt(*g.Stream, target, g.Rec)) return fail(texts.probe);
    const std::int64_t c = g.Rec.RecNo.Get();
    const int order = compare(g.Rec);
    if (order < 0) {
      lo = c;
      step = (hi - lo) / 2;
    } else if (order == 0 && goal == SearchGoal::Exact) {
      step = 0;
    } else {
      hi = c;
      step = (lo - hi) / 2;
    }
    if (step == 0 && order < 0) {
      if (!ReadRecordAt(*g.Stream, g.Stream->Position(), g.Rec)) return fail(texts.after);
    }
  }
}

}  // namespace pomaret
