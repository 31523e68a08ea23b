// A batch of addresses: a file read as it streams in (one address a line, or CSV with a header
// row naming the address column), each row answered by a lookup session and written out in order
// with its own columns and the answer's. Memory stays flat whatever the file's size.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "lookup/lookup_session.h"

namespace pomaret {

enum class BatchFormat { Csv, Tsv, Ndjson };
enum class BatchEncoding { Utf8, Cp932 };

// English: the names and reasons the command line prints. Japanese: the window's, the added
// columns named in Japanese and the match told as one of the summary's four groups.
enum class BatchLanguage { English, Japanese };

struct BatchOptions {
  // Empty: one address a line, no header. Else a CSV file with a header row, the address column
  // named by its header text or by its number from 1.
  std::string column;
  // False: the CSV file has no header row, its first record is data and `column` is a number.
  bool headerRow = true;
  BatchFormat format = BatchFormat::Csv;
  // False: the output is UTF-8 whatever the input is; true: in the input's encoding (CSV and TSV).
  bool outputInInputEncoding = false;
  BatchLanguage language = BatchLanguage::English;
};

// The columns added to each row, after its own.
inline constexpr const char* kBatchColumns[] = {
    "postal_code", "prefecture", "municipality", "town", "rest", "match", "good_rows", "message"};

// The same in Japanese, as the window's result names them (UTF-8).
inline constexpr const char* kBatchColumnsJapanese[] = {
    "郵便番号", "都道府県", "市区町村", "町域", "以降の住所", "判定", "候補数", "メッセージ"};

// One data row as it was answered.
struct BatchRow {
  std::uint64_t number = 0;  // from 1, the header not counted
  std::string address;       // the address column as read (the input's encoding)
  const Answer* answer = nullptr;
};

class BatchObserver {
 public:
  virtual ~BatchObserver() = default;
  // The encoding the input was read in, once, before the first row.
  virtual void Encoding(BatchEncoding) {}
  // The header row's fields, in UTF-8, before the first data row (CSV input only).
  virtual void Header(const std::vector<std::string>&) {}
  virtual void Row(const BatchRow&) {}
  // Every few thousand rows and at the end; `bytes` read so far.
  virtual void Progress(std::uint64_t /*rows*/, std::uint64_t /*bytes*/) {}
  // Asked between rows: true stops the batch (its outcome then says so).
  virtual bool Cancelled() { return false; }
};

// The four groups a row falls in, as the counts and the window's list tell them.
enum class BatchGroup { Found, Ambiguous, NotFound, Invalid };
BatchGroup GroupOf(const Answer& answer);
// The group's name in the window's summary (UTF-8): 見つかった, 候補が複数, 見つからない,
// 検索できない.
const char* BatchGroupName(BatchGroup group);

struct BatchCounts {
  std::uint64_t rows = 0, found = 0, ambiguous = 0, notFound = 0, invalid = 0;
};

struct BatchOutcome {
  bool done = false;       // every row was read and written
  bool cancelled = false;  // the observer stopped it
  // The output could not be written: `error` says why for a result file; a stream handed in
  // only goes bad, and its owner knows why.
  bool outputFailed = false;
  std::string error;          // why it stopped, in English, when neither
  std::string errorJapanese;  // the same in Japanese (UTF-8), for the window
  BatchCounts counts;
};

// Addresses longer than this (in code page 932) are not searched.
inline constexpr std::size_t kMaxBatchAddressBytes = 512;

BatchOutcome RunAddressBatch(std::istream& in, std::ostream& out, LookupSession& session,
                             const BatchOptions& options, BatchObserver* observer = nullptr);

// Why `output` cannot take a batch's result file, empty when it can: it must be a regular file or
// a new name in an existing folder, a symbolic link counting as what it leads to, and not the
// file `input` names (compared by device and inode, so that links and other spellings of the
// input are caught too). In English, naming `output` as given.
std::string BatchOutputProblem(const std::string& output, const std::string& input);

// The same into the file `path`, written under a temporary name beside it and put in place only
// when the batch is done: a stopped or failed batch leaves `path` as it was. Through a symbolic
// link the file it leads to is replaced, keeping the link; the old file's permissions are kept.
// Anything but a regular file or a new name is refused before a row is read.
BatchOutcome RunAddressBatchToFile(std::istream& in, const std::string& path,
                                   LookupSession& session, const BatchOptions& options,
                                   BatchObserver* observer = nullptr);

// The first `rows` records of a CSV file (the header first) in UTF-8, for choosing its address
// column, and the encoding it is in.
struct BatchPreview {
  BatchEncoding encoding = BatchEncoding::Utf8;
  std::vector<std::vector<std::string>> rows;
};
BatchPreview PreviewCsv(std::istream& in, std::size_t rows);

}  // namespace pomaret
