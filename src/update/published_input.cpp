#include "update/published_input.h"

#include "index/file_names.h"
#include "platform/codepage.h"
#include "update/zip_member.h"

namespace pomaret {

namespace {

CsvFile FolderInput(FileSystem& fs, const std::string& dir, const char* csv, const char* zip) {
  const std::string csvName = fs.FindCaseInsensitive(dir, csv);
  if (!csvName.empty()) return FolderCsvFile(fs, dir, csvName, csvName);
  const std::string zipName = fs.FindCaseInsensitive(dir, zip);
  if (!zipName.empty()) return ZipCsvFile(JoinPath(dir, zipName), csv, zipName);
  return {};
}

}  // namespace

CsvFile ZipCsvFile(const std::string& archivePath, const std::string& csvName, std::string label) {
  return {std::move(label), [archivePath, csvName] { return OpenZipMember(archivePath, csvName); },
          [archivePath, csvName]() -> std::optional<DataDate> {
            std::time_t modified = 0;
            if (!OpenZipMember(archivePath, csvName, nullptr, &modified)) return std::nullopt;
            return DateOf(modified);
          }};
}

CsvInputs PublishedDataInput::Find(FileSystem& fs, const std::string& dir) {
  CsvInputs in{FolderInput(fs, dir, files::kKenAll, kKenAllZip),
               FolderInput(fs, dir, files::kJigyosyo, kJigyosyoZip)};
  if (in.kenAll || carriedDir_.empty()) return in;
  const std::string carried = Utf8ToCp932("同梱データ ");
  const std::string kenAll = JoinPath(carriedDir_, kKenAllZip);
  if (!fs.Exists(kenAll)) return in;
  in.kenAll = ZipCsvFile(kenAll, files::kKenAll, carried + Utf8ToCp932(kenAll));
  const std::string jigyosyo = JoinPath(carriedDir_, kJigyosyoZip);
  in.jigyosyo = fs.Exists(jigyosyo)
                    ? ZipCsvFile(jigyosyo, files::kJigyosyo, carried + Utf8ToCp932(jigyosyo))
                    : CsvFile{};
  return in;
}

}  // namespace pomaret
