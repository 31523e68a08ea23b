// The state a reader keeps per index file: the current record, the open stream and the flags the
// lookups leave behind. Callers set Target or Key, run a routine, then read Rec, NotFound and Eof.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "index/record_formats.h"
#include "platform/file_stream.h"

namespace pomaret {

template <typename RecT>
struct ReaderGroupBase {
  using Record = RecT;

  RecT Rec = ZeroRecord<RecT>();
  // Absent when the file could not be opened.
  std::unique_ptr<TFileStream> Stream;
  std::int32_t RecLen = 0;
  std::uint8_t NotFound = 0;
  std::uint8_t Eof = 0;
  // Taken once at open: the set is never written while a grid holds it open (the builder puts a
  // new set in place by renaming, which leaves an open file as it was).
  std::int64_t FileSize = 0;
};

// Readers looked up by a record or entry number.
template <typename RecT>
struct NumberReaderGroup : ReaderGroupBase<RecT> {
  std::uint32_t Target = 0;
};

// Readers of the order indexes looked up by a byte-string key.
template <typename RecT>
struct KeyReaderGroup : ReaderGroupBase<RecT> {
  std::string Key;
};

}  // namespace pomaret
