/*
 * Decides where the builder reads the two published files from and wraps an archive member as a
 * CSV input. Find looks in the folder first, each file on its own, CSV before archive, and falls
 * back to the carried archives only when the folder gives no town-area input.
 * BuildFromPublishedData ties this input to one builder run. Each archive input reopens its member
 * whenever it is asked for data, date, failure text or a full read check.
 */
#include "update/published_input.h"

#include <algorithm>
#include <vector>

#include "index/published_files.h"
#include "platform/codepage.h"
#include "update/carried_data.h"
#include "update/update_texts.h"
#include "update/zip_member.h"

namespace pomaret {

namespace {

// A folder's input for one file: its CSV file (any case), else its archive.
CsvFile FolderInput(FileSystem& fs, const std::string& dir, const PublishedFile& file) {
  const std::string csv = fs.FindCaseInsensitive(dir, file.csv);
  if (!csv.empty()) return FolderCsvFile(fs, dir, csv, csv);
  const std::string zip = fs.FindCaseInsensitive(dir, file.archive);
  // Neither the CSV nor the archive is present: an empty input, which Find tests as false for the
  // town areas.
  if (zip.empty()) return {};
  return ZipCsvFile(JoinPath(dir, zip), file.csv, zip);
}

}  // namespace

CsvFile ZipCsvFile(const std::string& archivePath, const std::string& csvName, std::string label) {
  const std::string named = Utf8ToCp932(archivePath);
  return {std::move(label),
          [archivePath, csvName] { return OpenZipMember(archivePath, csvName); },
          [archivePath, csvName]() -> std::optional<DataDate> {
            // Each callable reopens the archive on its own, so nothing stays open between calls.
            std::time_t modified = 0;
            if (!OpenZipMember(archivePath, csvName, nullptr, &modified)) return std::nullopt;
            return DateOf(modified);
          },
          [archivePath, csvName, named] {
            // A second open, made only to learn why the member cannot be read; its error picks the
            // text.
            ZipError error = ZipError::None;
            OpenZipMember(archivePath, csvName, &error);
            return update_text::ArchiveFailure(error, archivePath, named);
          },
          update_text::kDamaged + named,
          [archivePath, csvName] {
            const std::unique_ptr<TFileStream> in = OpenZipMember(archivePath, csvName);
            if (!in) return false;
            // The whole member is read in 64 KiB pieces: 150,000 bytes takes reads of 65,536,
            // 65,536 and 18,928. Any short read fails the check.
            std::vector<char> buffer(1 << 16);
            for (std::int64_t left = in->Size(); left > 0;) {
              const auto n = static_cast<std::size_t>(
                  std::min<std::int64_t>(left, static_cast<std::int64_t>(buffer.size())));
              if (!in->ReadExact(buffer.data(), n)) return false;
              left -= static_cast<std::int64_t>(n);
            }
            return true;
          },
          true};
}

CsvInputs PublishedDataInput::Find(FileSystem& fs, const std::string& dir) {
  CsvInputs in{FolderInput(fs, dir, kKenAllFile), FolderInput(fs, dir, kJigyosyoFile)};
  // A town-area input from the folder, or no carried archives, keeps the folder's result even when
  // its office file is missing.
  if (in.kenAll || !HasCarried(fs)) return in;
  const auto carried = [&](const PublishedFile& file) {
    const std::string path = JoinPath(carriedDir_, file.archive);
    // A carried archive that is absent gives an empty input.
    if (!fs.Exists(path)) return CsvFile{};
    return ZipCsvFile(path, file.csv, Utf8ToCp932("同梱データ " + path));
  };
  return {carried(kKenAllFile), carried(kJigyosyoFile)};
}

bool PublishedDataInput::HasCarried(FileSystem& fs) const {
  // Only the town-area archive counts; the office archive may be absent.
  return !carriedDir_.empty() && fs.Exists(JoinPath(carriedDir_, kKenAllFile.archive));
}

bool PublishedDataInput::ReadsArchives(FileSystem& fs, const std::string& dir) {
  // The full search, so the answer matches what Find would choose for the same folder at that
  // moment.
  const CsvInputs in = Find(fs, dir);
  return in.kenAll.fromArchive || in.jigyosyo.fromArchive;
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
