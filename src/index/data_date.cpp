/*
 * Reads and writes the data set's date as the one-line text YYYY-MM-DD, takes a date from a file's
 * modification time, and formats a date as a display line in code page 932. ReadDataDate settles
 * the data folder first. While both the commit marker and a temporary date file exist, it reads
 * the temporary one. Every date parsed or converted here passes the same range check and comes
 * back empty when it fails.
 */
#include "index/data_date.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdio>
#include <ctime>

#include "index/file_names.h"
#include "index/set_commit.h"
#include "platform/codepage.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"

namespace pomaret {

namespace {

// The day is not checked against its month, so 2024-02-31 is accepted.
bool Valid(const DataDate& d) {
  return d.year >= 1900 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
         d.day <= 31;
}

std::optional<int> Number(std::string_view text) {
  int v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole field must be consumed, so "2O24" fails. A leading '-' parses, but the negative
  // value then fails Valid.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace

std::optional<DataDate> FileDate(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  // The modification time, read in the local time zone.
  return DateOf(st.st_mtime);
}

std::optional<DataDate> DateOf(std::time_t t) {
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return std::nullopt;
  const DataDate d{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  return Valid(d) ? std::optional(d) : std::nullopt;
}

std::string DataDateFileText(const std::optional<DataDate>& date) {
  if (!date) return {};
  char text[16];
  // A date within Valid's ranges gives 11 characters plus the NUL, well inside the buffer.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d\n", date->year, date->month, date->day);
  return text;
}

std::optional<DataDate> ParseDataDateFileText(std::string_view text) {
  // Only one trailing "\n" is dropped, so the text written by DataDateFileText parses back, while
  // "2024-05-31\r\n" fails.
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  // The fields are fixed and zero-padded, so "2024-5-31" fails on its length.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto y = Number(text.substr(0, 4)), m = Number(text.substr(5, 2)),
             d = Number(text.substr(8, 2));
  if (!y || !m || !d) return std::nullopt;
  const DataDate date{*y, *m, *d};
  return Valid(date) ? std::optional(date) : std::nullopt;
}

std::optional<DataDate> ReadDataDate(const std::string& dir, FileSystem& fs) {
  // Read as the set is opened: a date of one commit with the entries of another would describe
  // no set.
  SettleDataFolder(fs, dir, std::chrono::milliseconds(files::kLockWaitMs));
  const std::string path = JoinPath(dir, files::kDataDate);
  const std::string temporary = path + files::kTemporarySuffix;
  // A temporary file alone, without the marker, is ignored and the committed file is read.
  const bool unfinished = fs.Exists(JoinPath(dir, files::kCommitMarker)) && fs.Exists(temporary);
  std::unique_ptr<TFileStream> in = fs.OpenRead(unfinished ? temporary : path);
  std::string text;
  // A date file is a line; anything much longer is not one.
  if (!in || in->Size() > 64 || !ReadWholeStream(*in, text)) return std::nullopt;
  return ParseDataDateFileText(text);
}

std::string DataDateLine(const DataDate& date) {
  // Numbers are not padded, e.g. 2024-05-01 gives "郵便番号データ 2024年5月1日" before conversion to code
  // page 932.
  return Utf8ToCp932("郵便番号データ " + std::to_string(date.year) + "年" +
                     std::to_string(date.month) + "月" + std::to_string(date.day) + "日");
}

}  // namespace pomaret
