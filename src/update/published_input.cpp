#include "update/published_input.h"

#include <algorithm>
#include <vector>

#include "index/file_names.h"
#include "platform/codepage.h"
#include "update/carried_data.h"
#include "update/update_texts.h"
#include "update/zip_member.h"

namespace pomaret {

namespace {

// Where a folder's input for one file comes from: its CSV file, else its archive.
struct FolderSource {
  std::string csvName;  // as found in the folder, whatever its case
  std::string zipName;  // the same, when there is no CSV file
  explicit operator bool() const { return !csvName.empty() || !zipName.empty(); }
};

FolderSource FindSource(FileSystem& fs, const std::string& dir, const char* csv, const char* zip) {
  FolderSource source{fs.FindCaseInsensitive(dir, csv), {}};
  if (source.csvName.empty()) source.zipName = fs.FindCaseInsensitive(dir, zip);
  return source;
}

CsvFile FolderInput(FileSystem& fs, const std::string& dir, const char* csv, const char* zip) {
  const FolderSource source = FindSource(fs, dir, csv, zip);
  if (!source.csvName.empty()) return FolderCsvFile(fs, dir, source.csvName, source.csvName);
  if (!source.zipName.empty())
    return ZipCsvFile(JoinPath(dir, source.zipName), csv, source.zipName);
  return {};
}

}  // namespace

CsvFile ZipCsvFile(const std::string& archivePath, const std::string& csvName, std::string label) {
  const std::string named = Utf8ToCp932(archivePath);
  return {std::move(label),
          [archivePath, csvName] { return OpenZipMember(archivePath, csvName); },
          [archivePath, csvName]() -> std::optional<DataDate> {
            std::time_t modified = 0;
            if (!OpenZipMember(archivePath, csvName, nullptr, &modified)) return std::nullopt;
            return DateOf(modified);
          },
          [archivePath, csvName, named] {
            ZipError error = ZipError::None;
            OpenZipMember(archivePath, csvName, &error);
            return update_text::ArchiveFailure(error, archivePath, named);
          },
          update_text::kDamaged + named,
          [archivePath, csvName] {
            const std::unique_ptr<TFileStream> in = OpenZipMember(archivePath, csvName);
            if (!in) return false;
            std::vector<char> buffer(1 << 16);
            for (std::int64_t left = in->Size(); left > 0;) {
              const auto n = static_cast<std::size_t>(
                  std::min<std::int64_t>(left, static_cast<std::int64_t>(buffer.size())));
              if (!in->ReadExact(buffer.data(), n)) return false;
              left -= static_cast<std::int64_t>(n);
            }
            return true;
          }};
}

CsvInputs PublishedDataInput::Find(FileSystem& fs, const std::string& dir) {
  CsvInputs in{FolderInput(fs, dir, files::kKenAll, kKenAllZip),
               FolderInput(fs, dir, files::kJigyosyo, kJigyosyoZip)};
  if (in.kenAll || !HasCarried(fs)) return in;
  const std::string carried = Utf8ToCp932("同梱データ ");
  const std::string kenAll = JoinPath(carriedDir_, kKenAllZip);
  in.kenAll = ZipCsvFile(kenAll, files::kKenAll, carried + Utf8ToCp932(kenAll));
  const std::string jigyosyo = JoinPath(carriedDir_, kJigyosyoZip);
  in.jigyosyo = fs.Exists(jigyosyo)
                    ? ZipCsvFile(jigyosyo, files::kJigyosyo, carried + Utf8ToCp932(jigyosyo))
                    : CsvFile{};
  return in;
}

bool PublishedDataInput::HasCarried(FileSystem& fs) const {
  return !carriedDir_.empty() && fs.Exists(JoinPath(carriedDir_, kKenAllZip));
}

bool PublishedDataInput::ReadsArchives(FileSystem& fs, const std::string& dir) const {
  const FolderSource kenAll = FindSource(fs, dir, files::kKenAll, kKenAllZip);
  const FolderSource jigyosyo = FindSource(fs, dir, files::kJigyosyo, kJigyosyoZip);
  if (!kenAll) return HasCarried(fs);
  return !kenAll.zipName.empty() || !jigyosyo.zipName.empty();
}

BuildOutcome BuildFromPublishedData(FileSystem& fs, RegistryFactory& registry,
                                    BuilderObserver& observer, const std::string& dir,
                                    const BuildCheck& check) {
  IndexBuilderRun run(fs, registry, observer, dir);
  PublishedDataInput input(CarriedDataDir());
  run.SetInput(input);
  run.SetCheck(check);
  return run.Run();
}

}  // namespace pomaret
