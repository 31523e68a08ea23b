#include "lookup/address_batch.h"

#include <csv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <istream>
#include <ostream>
#include <vector>

#include "lookup/lookup_texts.h"
#include "lookup/named_answer.h"
#include "platform/codepage.h"
#include "platform/cp932_encode.h"
#include "platform/fd_output.h"

namespace pomaret {

namespace {

constexpr std::size_t kBlock = 64 * 1024;
// A row this long is no address list: most likely a quote that is never closed, which would
// otherwise swallow the rest of the file.
constexpr std::size_t kMaxRowBytes = 1024 * 1024;
constexpr std::uint64_t kProgressEvery = 4096;
const char kBom[] = "\xEF\xBB\xBF";
const std::string kReplacement = "\xEF\xBF\xBD";

std::string WithoutNul(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  return text;
}

void* LimitedRealloc(void* p, std::size_t n) {
  return n > kMaxRowBytes ? nullptr : std::realloc(p, n);
}
// Spaces around unquoted fields are the data's.
int NoSpace(unsigned char) { return 0; }

// Why a row cannot be searched, in the two languages (the English is ASCII, so code page 932 too).
struct RowProblem {
  std::string english;
  std::string japanese;  // code page 932, as the engine's messages are
};

class BatchWriter {
 public:
  BatchWriter(std::ostream& out, LookupSession& session, const BatchOptions& options,
              BatchObserver* observer)
      : out_(out), session_(session), options_(options), observer_(observer) {}

  void SetEncoding(BatchEncoding encoding, bool bom) {
    encoding_ = encoding;
    outCp932_ = options_.outputInInputEncoding && encoding == BatchEncoding::Cp932 &&
                options_.format != BatchFormat::Ndjson;
    if (bom && options_.format != BatchFormat::Ndjson) text_ += kBom;
    if (observer_) observer_->Encoding(encoding);
  }

  // A whole record: the header when one is expected, else a data row. False stops the batch.
  bool Record(std::vector<std::string>& fields, bool crlf) {
    if (!lineEndKnown_) {
      lineEnd_ = crlf ? "\r\n" : "\n";
      lineEndKnown_ = true;
    }
    if (!headerSeen_ && !options_.column.empty()) {
      if (options_.headerRow) return Header(fields);
      if (!FirstRecordWithoutHeader(fields)) return false;
    }
    headerSeen_ = true;
    if (observer_ && observer_->Cancelled()) {
      cancelled_ = true;
      return false;
    }
    DataRow(fields);
    return text_.size() < kBlock || Flush();
  }

  // False once the output has failed: the rows after it would be answered for nobody.
  bool Flush() {
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    out_.flush();
    text_.clear();
    if (!out_) outputFailed_ = true;
    return !outputFailed_;
  }

  void Progress(std::uint64_t bytes) {
    if (observer_) observer_->Progress(counts_.rows, bytes);
  }
  // The bytes of the blocks fed before the one being read.
  void SetBytesBefore(std::uint64_t bytes) { bytes_ = bytes; }

  bool cancelled() const { return cancelled_; }
  bool outputFailed() const { return outputFailed_; }
  bool headerMissing() const {
    return !options_.column.empty() && options_.headerRow && !headerSeen_;
  }
  const std::string& error() const { return error_; }
  const std::string& errorJapanese() const { return errorJapanese_; }
  const BatchCounts& counts() const { return counts_; }

 private:
  std::string InputToUtf8(const std::string& field) const {
    return encoding_ == BatchEncoding::Cp932 ? Cp932ToUtf8(field) : field;
  }
  // An input field as the output is encoded.
  std::string InputOut(const std::string& field) const {
    return encoding_ == BatchEncoding::Cp932 && !outCp932_ ? Cp932ToUtf8(field) : field;
  }
  // An engine text (code page 932) as the output is encoded.
  std::string EngineOut(std::string_view cp932) const {
    return outCp932_ ? std::string(cp932) : Cp932ToUtf8(cp932);
  }

  // The named answer keeps its English whatever the CSV's language.
  bool Japanese() const {
    return options_.language == BatchLanguage::Japanese && options_.format != BatchFormat::Ndjson;
  }

  // A file without a header row: the column is its number, the first record is data.
  bool FirstRecordWithoutHeader(const std::vector<std::string>& fields) {
    headerSeen_ = true;
    const std::string& want = options_.column;
    if (want.find_first_not_of("0123456789") != std::string::npos || want.size() >= 6 ||
        std::stoul(want) == 0) {
      error_ = "without a header row the column is a number, not '" + want + "'";
      errorJapanese_ = "見出しの行がないときは列を番号で選びます（「" + want + "」ではなく）";
      return false;
    }
    column_ = std::stoul(want) - 1;
    width_ = fields.size();
    return true;
  }

  bool Header(std::vector<std::string>& fields) {
    headerSeen_ = true;
    std::vector<std::string> names;
    for (const std::string& f : fields) names.push_back(InputToUtf8(f));
    if (observer_) observer_->Header(names);
    column_ = names.size();
    const std::string& want = options_.column;
    for (std::size_t i = 0; i < names.size() && column_ == names.size(); ++i) {
      if (names[i] == want) column_ = i;
    }
    if (column_ == names.size() && want.find_first_not_of("0123456789") == std::string::npos &&
        want.size() < 6) {
      const std::size_t n = std::stoul(want);
      if (n >= 1 && n <= names.size()) column_ = n - 1;
    }
    if (column_ == names.size()) {
      error_ = "the header row names no column '" + want + "'";
      errorJapanese_ = "見出しの行に列「" + want + "」がありません";
      return false;
    }
    width_ = fields.size();
    if (options_.format == BatchFormat::Ndjson) return true;
    std::vector<std::string> out;
    for (const std::string& f : fields) out.push_back(InputOut(f));
    if (Japanese()) {
      for (const char* name : kBatchColumnsJapanese) out.push_back(EngineOut(Utf8ToCp932(name)));
    } else {
      for (const char* name : kBatchColumns) out.push_back(name);
    }
    WriteFields(out);
    return true;
  }

  // Why the row cannot be searched (empty when it can), and its address in code page 932.
  // `dropped`: what the address lost on the way (UTF-8).
  RowProblem Check(const std::vector<std::string>& fields, const std::string& address,
                   std::string& cp932, std::string& dropped) const {
    // Its fields no longer stand under their names: a comma left unquoted, most likely, and the
    // address column may hold another field.
    if (!options_.column.empty() && fields.size() > width_) {
      return {"the row has " + std::to_string(fields.size()) + " fields where the header has " +
                  std::to_string(width_),
              Utf8ToCp932("列が" + std::to_string(fields.size()) + "個あり、見出しの" +
                          std::to_string(width_) + "個より多くなっています")};
    }
    // A NUL would cut the text short in every program the answer goes on to.
    if (address.find('\0') != std::string::npos) {
      return {"the address holds a NUL byte", std::string(Cp932Literal("住所にNUL文字があります"))};
    }
    if (encoding_ == BatchEncoding::Utf8) {
      std::string problem;
      if (!QueryTextFromUtf8(address, cp932, problem, &dropped)) {
        return {"the address " + problem,
                IsValidUtf8(address)
                    ? std::string(Cp932Literal("シフトJISで検索できる文字がありません"))
                    : std::string(Cp932Literal("UTF-8として読めない文字があります"))};
      }
    } else {
      cp932 = address;
      if (Cp932ToUtf8(address).find(kReplacement) != std::string::npos) {
        return {"the address is not code page 932 text",
                std::string(Cp932Literal("シフトJISとして読めない文字があります"))};
      }
    }
    if (cp932.size() > kMaxBatchAddressBytes) {
      return {"the address is longer than " + std::to_string(kMaxBatchAddressBytes) + " bytes",
              std::string(Cp932Literal("住所が長すぎます（")) +
                  std::to_string(kMaxBatchAddressBytes) +
                  std::string(Cp932Literal("バイトまで）"))};
    }
    if (LookupQuery::DroppedText(cp932).Text().empty()) {
      return {"the address is empty", std::string(Cp932Literal("住所が空です"))};
    }
    return {};
  }

  void DataRow(std::vector<std::string>& fields) {
    ++counts_.rows;
    const std::string address = column_ < fields.size() ? fields[column_] : std::string();
    std::string cp932, dropped;
    Answer answer;
    if (RowProblem problem = Check(fields, address, cp932, dropped); !problem.english.empty()) {
      answer.given = Utf8ToCp932(InputToUtf8(WithoutNul(address)));
      answer.resolution.kind = MatchKind::Invalid;
      answer.message = Japanese() ? std::move(problem.japanese) : std::move(problem.english);
    } else {
      answer = session_.Ask(LookupQuery::DroppedText(cp932), cp932, AnswerRows::Good);
      TellDropped(answer, dropped);
    }
    const BatchGroup group = GroupOf(answer);
    ++(group == BatchGroup::Found       ? counts_.found
       : group == BatchGroup::Ambiguous ? counts_.ambiguous
       : group == BatchGroup::NotFound  ? counts_.notFound
                                        : counts_.invalid);
    if (observer_) observer_->Row({counts_.rows, address, &answer});
    // Within a block the bytes read are those of the blocks before it, so the share only grows.
    if (counts_.rows % kProgressEvery == 0) Progress(bytes_);
    if (options_.format == BatchFormat::Ndjson) {
      text_ += NamedBatchRowJson(answer, counts_.rows);
      text_ += '\n';
      return;
    }
    // The added columns stand under their names whatever the row's width: a short row is filled
    // up, and the fields a long one has beyond the header follow them.
    std::vector<std::string> out;
    out.reserve(std::max(fields.size(), width_) + std::size(kBatchColumns));
    for (std::size_t i = 0; i < std::min(fields.size(), width_); ++i) {
      out.push_back(InputOut(fields[i]));
    }
    while (out.size() < width_) out.emplace_back();
    // A searched row with a code tells where it is; a listing row names no place.
    const AnswerRow* first =
        !answer.rows.empty() && !answer.rows.front().code.empty() ? &answer.rows.front() : nullptr;
    const AddressResolution& r = answer.resolution;
    out.push_back(first ? EngineOut(first->code) : std::string());
    out.push_back(first ? EngineOut(first->prefecture) : std::string());
    out.push_back(first ? EngineOut(first->municipality) : std::string());
    out.push_back(first ? EngineOut(first->townWithoutNote) : std::string());
    out.push_back(EngineOut(r.rest));
    out.push_back(Japanese() ? EngineOut(Utf8ToCp932(BatchGroupName(group)))
                             : std::string(MatchKindName(r.kind)));
    out.push_back(std::to_string(first ? r.goodRows : 0));
    // A line holds one row: a code's other towns are told by their number.
    out.push_back(EngineOut(first && r.kind == MatchKind::Code && r.ambiguous()
                                ? lookup_text::WithGoodRows(answer.message, r.goodRows)
                                : answer.message));
    for (std::size_t i = width_; i < fields.size(); ++i) out.push_back(InputOut(fields[i]));
    WriteFields(out);
  }

  // NUL bytes are left out: a reader of the output in C would take one for the end of its text.
  void WriteFields(const std::vector<std::string>& fields) {
    const bool csv = options_.format == BatchFormat::Csv;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i) text_ += csv ? ',' : '\t';
      const std::string& f = fields[i];
      if (!csv) {
        // A tab or line break inside a field would cut the row.
        for (const char c : f) {
          if (c != '\0') text_ += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
        }
      } else if (f.find_first_of(std::string_view(",\"\r\n\0", 5)) == std::string::npos) {
        text_ += f;
      } else {
        const bool quoted = f.find_first_of(",\"\r\n") != std::string::npos;
        if (quoted) text_ += '"';
        for (const char c : f) {
          if (c == '"') text_ += '"';
          if (c != '\0') text_ += c;
        }
        if (quoted) text_ += '"';
      }
    }
    text_ += lineEnd_;
  }

  std::ostream& out_;
  LookupSession& session_;
  const BatchOptions& options_;
  BatchObserver* observer_;
  BatchEncoding encoding_ = BatchEncoding::Utf8;
  bool outCp932_ = false;
  bool headerSeen_ = false;
  bool lineEndKnown_ = false;
  const char* lineEnd_ = "\n";
  std::size_t column_ = 0;
  std::size_t width_ = 1;
  bool cancelled_ = false;
  std::uint64_t bytes_ = 0;
  bool outputFailed_ = false;
  std::string error_;
  std::string errorJapanese_;
  BatchCounts counts_;
  std::string text_;
};

// Takes a whole record and whether its line ended in CRLF; false stops the input.
using RecordSink = std::function<bool(std::vector<std::string>&, bool)>;

// Hands the records of the input on: CSV through libcsv, or one address a line.
class RecordSplitter {
 public:
  RecordSplitter(RecordSink sink, bool csv) : writer_(std::move(sink)), csv_(csv) {
    if (csv_) {
      csv_init(&parser_, CSV_STRICT | CSV_REPALL_NL | CSV_STRICT_FINI);
      csv_set_space_func(&parser_, NoSpace);
      csv_set_realloc_func(&parser_, LimitedRealloc);
    }
  }
  ~RecordSplitter() {
    if (csv_) csv_free(&parser_);
  }
  RecordSplitter(const RecordSplitter&) = delete;
  RecordSplitter& operator=(const RecordSplitter&) = delete;

  // False when the batch stops.
  bool Feed(const char* data, std::size_t size) {
    if (!csv_) return FeedLines(data, size);
    if (csv_parse(&parser_, data, size, OnField, OnRecord, this) != size && !stopped_) {
      Fail(csv_error(&parser_));
    }
    return !stopped_;
  }

  bool Finish() {
    if (stopped_) return false;
    if (!csv_) {
      if (!line_.empty()) EndLine(false);
      return !stopped_;
    }
    if (csv_fini(&parser_, OnField, OnRecord, this) != 0 && !stopped_) Fail(csv_error(&parser_));
    return !stopped_;
  }

  const std::string& error() const { return error_; }
  const std::string& errorJapanese() const { return errorJapanese_; }

 private:
  static void OnField(void* field, std::size_t size, void* self) {
    auto& s = *static_cast<RecordSplitter*>(self);
    if (s.stopped_) return;
    s.rowBytes_ += size;
    if (s.rowBytes_ > kMaxRowBytes) return s.TooLong();
    s.fields_.emplace_back(static_cast<const char*>(field), size);
  }
  static void OnRecord(int end, void* self) {
    auto& s = *static_cast<RecordSplitter*>(self);
    if (s.stopped_) return;
    // Every line end outside a record is reported: the LF of a CRLF is no row of its own.
    const bool lfOfCrlf = end == '\n' && s.lastEnd_ == '\r' && s.fields_.empty();
    s.lastEnd_ = end;
    if (lfOfCrlf) return;
    ++s.records_;
    if (!s.writer_(s.fields_, end == '\r')) s.stopped_ = true;
    s.fields_.clear();
    s.rowBytes_ = 0;
  }

  bool FeedLines(const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size && !stopped_; ++i) {
      if (data[i] == '\n') {
        EndLine(!line_.empty() && line_.back() == '\r');
        continue;
      }
      line_ += data[i];
      if (line_.size() > kMaxRowBytes) TooLong();
    }
    return !stopped_;
  }

  void EndLine(bool crlf) {
    if (crlf) line_.pop_back();
    fields_.assign(1, std::move(line_));
    line_.clear();
    ++records_;
    if (!writer_(fields_, crlf)) stopped_ = true;
  }

  // The row being read, counted as a user counts the rows of the file: the header is row 1.
  std::string RowInFile() const { return "row " + std::to_string(records_ + 1) + " of the file"; }

  void TooLong() {
    stopped_ = true;
    error_ = RowInFile() + " is longer than " + std::to_string(kMaxRowBytes / 1024 / 1024) +
             " MiB (a quote left open?)";
    errorJapanese_ = std::to_string(records_ + 1) + "行目が" +
                     std::to_string(kMaxRowBytes / 1024 / 1024) +
                     " MiBより長くなっています（引用符が閉じていないのでは）";
  }

  void Fail(int code) {
    stopped_ = true;
    if (code == CSV_ENOMEM) return TooLong();
    error_ = "broken CSV in " + RowInFile() + ": " +
             (code == CSV_EPARSE ? "a quote out of place or never closed" : csv_strerror(code));
    errorJapanese_ =
        "CSVの" + std::to_string(records_ + 1) + "行目が崩れています（" +
        (code == CSV_EPARSE ? "引用符の位置が違うか、閉じていません" : "読めない形です") + "）";
  }

  RecordSink writer_;
  bool csv_;
  csv_parser parser_{};
  std::vector<std::string> fields_;
  std::size_t rowBytes_ = 0;
  int lastEnd_ = 0;
  std::uint64_t records_ = 0;
  std::string line_;
  bool stopped_ = false;
  std::string error_;
  std::string errorJapanese_;
};

BatchEncoding Detect(std::string_view start, bool whole) {
  // A block may end inside a character; a file that ends there is not UTF-8.
  const std::size_t cut =
      whole || start.empty() ? start.size() : Utf8CutPoint(start, start.size() - 1);
  start = start.substr(0, cut);
  // Japanese in code page 932 is almost never valid UTF-8, so the lines holding any byte above
  // ASCII vote: a UTF-8 list with one line pasted in from elsewhere stays UTF-8, and only that
  // line is answered as invalid, instead of every other line being read as mojibake.
  std::size_t utf8 = 0, other = 0;
  while (!start.empty()) {
    const std::size_t end = std::min(start.find('\n'), start.size());
    const std::string_view line = start.substr(0, end);
    start.remove_prefix(std::min(end + 1, start.size()));
    const bool ascii = std::all_of(line.begin(), line.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) ++(IsValidUtf8(line) ? utf8 : other);
  }
  return utf8 >= other ? BatchEncoding::Utf8 : BatchEncoding::Cp932;
}

// The file a batch's result replaces: the path given, or the one its symbolic links lead to.
struct OutputTarget {
  std::string path;
  bool exists = false;
  struct stat st {};
};

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Renaming over a FIFO, a device or a link would leave a regular file where the reader, the
// system or the link's owner expects something else: the links are followed here, and only a
// regular file or a new name in a folder is taken. Empty when `path` can take the result.
std::string ResolveOutput(const std::string& path, OutputTarget& target) {
  constexpr int kMaxLinks = 40;  // as the kernel follows them
  std::string at = path;
  bool linked = false;
  for (int links = 0;; ++links) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0) break;
    if (S_ISREG(st.st_mode)) {
      target = {at, true, st};
      return {};
    }
    if (!S_ISLNK(st.st_mode)) {
      return path + " is " + (linked ? "a symbolic link to " : "") + KindOf(st.st_mode) +
             ", not a regular file";
    }
    std::error_code ec;
    const std::string link = std::filesystem::read_symlink(at, ec).string();
    if (ec) return path + ": " + ec.message();
    if (links == kMaxLinks) return path + ": " + std::strerror(ELOOP);
    at = !link.empty() && link[0] == '/' ? link : FolderOf(at) + "/" + link;
    linked = true;
  }
  if (errno != ENOENT) return path + ": " + std::strerror(errno);
  struct stat folder {};
  if (::stat(FolderOf(at).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
    return path + " is not in an existing folder";
  }
  target = {at, false, {}};
  return {};
}

}  // namespace

BatchGroup GroupOf(const Answer& answer) {
  if (answer.resolution.kind == MatchKind::Invalid) return BatchGroup::Invalid;
  if (answer.rows.empty() || answer.rows.front().code.empty()) return BatchGroup::NotFound;
  return answer.resolution.goodRows > 1 ? BatchGroup::Ambiguous : BatchGroup::Found;
}

const char* BatchGroupName(BatchGroup group) {
  switch (group) {
    case BatchGroup::Found:
      return "見つかった";
    case BatchGroup::Ambiguous:
      return "候補が複数";
    case BatchGroup::NotFound:
      return "見つからない";
    case BatchGroup::Invalid:
      return "検索できない";
  }
  return "";
}

BatchOutcome RunAddressBatch(std::istream& in, std::ostream& out, LookupSession& session,
                             const BatchOptions& options, BatchObserver* observer) {
  BatchWriter writer(out, session, options, observer);
  RecordSplitter splitter([&writer](std::vector<std::string>& fields,
                                    bool crlf) { return writer.Record(fields, crlf); },
                          !options.column.empty());
  BatchOutcome outcome;
  std::vector<char> block(kBlock);
  std::uint64_t bytes = 0;
  bool first = true;
  bool going = true;
  while (going) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (in.bad()) {
      outcome.error = "the input could not be read";
      outcome.errorJapanese = "ファイルを読み込めません";
      break;
    }
    std::string_view chunk(block.data(), got);
    writer.SetBytesBefore(bytes);
    bytes += got;
    if (first) {
      first = false;
      const bool bom = chunk.substr(0, 3) == kBom;
      if (bom) chunk.remove_prefix(3);
      writer.SetEncoding(bom ? BatchEncoding::Utf8 : Detect(chunk, in.eof()), bom);
    }
    going = splitter.Feed(chunk.data(), chunk.size());
    if (got < block.size()) break;
    writer.Progress(bytes);
  }
  if (going && outcome.error.empty()) splitter.Finish();
  writer.Flush();
  writer.Progress(bytes);
  outcome.counts = writer.counts();
  outcome.cancelled = writer.cancelled();
  outcome.outputFailed = writer.outputFailed();
  if (outcome.outputFailed) outcome.error = "the output could not be written";
  if (outcome.error.empty()) {
    const bool fromWriter = !writer.error().empty();
    outcome.error = fromWriter ? writer.error() : splitter.error();
    outcome.errorJapanese = fromWriter ? writer.errorJapanese() : splitter.errorJapanese();
  }
  if (outcome.error.empty() && !outcome.cancelled && writer.headerMissing()) {
    outcome.error = "the input holds no header row";
    outcome.errorJapanese = "見出しの行がありません（ファイルが空です）";
  }
  outcome.done = outcome.error.empty() && !outcome.cancelled;
  return outcome;
}

BatchPreview PreviewCsv(std::istream& in, std::size_t rows) {
  BatchPreview preview;
  std::string start(kBlock, '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  start.resize(static_cast<std::size_t>(in.gcount()));
  std::string_view text = start;
  if (text.substr(0, 3) == kBom) {
    text.remove_prefix(3);
  } else {
    preview.encoding = Detect(text, in.eof());
  }
  RecordSplitter splitter(
      [&](std::vector<std::string>& fields, bool) {
        std::vector<std::string> row;
        for (const std::string& f : fields) {
          row.push_back(preview.encoding == BatchEncoding::Cp932 ? Cp932ToUtf8(f) : f);
        }
        preview.rows.push_back(std::move(row));
        return preview.rows.size() < rows;
      },
      true);
  // The first rows only: a record the block cuts short is left out.
  splitter.Feed(text.data(), text.size());
  if (in.eof()) splitter.Finish();
  return preview;
}

std::string BatchOutputProblem(const std::string& output, const std::string& input) {
  OutputTarget target;
  if (std::string problem = ResolveOutput(output, target); !problem.empty()) return problem;
  struct stat in {};
  if (target.exists && ::stat(input.c_str(), &in) == 0 && in.st_dev == target.st.st_dev &&
      in.st_ino == target.st.st_ino) {
    return output + " is the input file itself, which the result would replace";
  }
  return {};
}

BatchOutcome RunAddressBatchToFile(std::istream& in, const std::string& path,
                                   LookupSession& session, const BatchOptions& options,
                                   BatchObserver* observer) {
  BatchOutcome outcome;
  OutputTarget target;
  outcome.error = ResolveOutput(path, target);
  outcome.outputFailed = !outcome.error.empty();
  if (outcome.outputFailed) {
    outcome.errorJapanese = "結果を書き込めない出力先です: " + path;
    return outcome;
  }
  // Beside the file it replaces, so that the rename stays on one file system.
  std::string temp = target.path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    outcome.error = "cannot write beside " + path + ": " + std::strerror(errno);
    outcome.errorJapanese = "このフォルダには書き込めません: " + path;
    outcome.outputFailed = true;
    return outcome;
  }
  // mkstemp makes the file the owner's alone: the result takes the replaced file's owner (where
  // that may be given) and permissions, a new one those of an ordinary file.
  if (target.exists) {
    if (::fchown(fd, target.st.st_uid, target.st.st_gid) != 0) {
      // Only root may give a file away; the result is then the writer's, as a new file would be.
    }
    ::fchmod(fd, target.st.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  std::string writeError;
  {
    FdOutput buffer(fd, false);
    std::ostream out(&buffer);
    outcome = RunAddressBatch(in, out, session, options, observer);
    if (!buffer.Flush()) writeError = std::strerror(buffer.Error());
  }
  // On disk before it takes the old file's name, so that a crash leaves one or the other whole.
  if (writeError.empty() && outcome.done && ::fsync(fd) != 0) writeError = std::strerror(errno);
  if (::close(fd) != 0 && writeError.empty() && outcome.done) writeError = std::strerror(errno);
  if (!writeError.empty()) {
    outcome.done = false;
    outcome.outputFailed = true;
    outcome.error = "cannot write " + path + ": " + writeError;
    outcome.errorJapanese = "書き込めません: " + path;
  }
  // What the name held when the batch began may have been swapped for something no result goes
  // over while the rows were answered.
  OutputTarget now;
  if (outcome.done) {
    if (std::string problem = ResolveOutput(path, now); !problem.empty()) {
      outcome.error = problem;
    } else if (now.path != target.path) {
      outcome.error = path + " was changed while the batch ran";
    }
    outcome.done = outcome.error.empty();
    outcome.outputFailed = !outcome.done;
  }
  if (outcome.done && std::rename(temp.c_str(), target.path.c_str()) != 0) {
    outcome.done = false;
    outcome.outputFailed = true;
    outcome.error = "cannot write " + path + ": " + std::strerror(errno);
  }
  if (!outcome.done) ::unlink(temp.c_str());
  return outcome;
}

}  // namespace pomaret
