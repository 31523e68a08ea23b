// The builder's input in its order: the folder's CSV files, else the folder's published archives
// (read in place), else the archives the program carries.
#pragma once

#include <string>

#include "builder/builder_run.h"
#include "builder/csv_input.h"

namespace pomaret {

// The member `csvName` of the archive `archivePath` as an input with `label`.
CsvFile ZipCsvFile(const std::string& archivePath, const std::string& csvName, std::string label);

class PublishedDataInput final : public CsvInput {
 public:
  // `carriedDir` empty: the program carries no archives.
  explicit PublishedDataInput(std::string carriedDir) : carriedDir_(std::move(carriedDir)) {}

  // Each file from the folder, its CSV before its archive. Only a folder with no town-area input
  // at all takes both files from the carried archives: the folder's own town areas are never
  // joined with offices of another date.
  CsvInputs Find(FileSystem& fs, const std::string& dir) override;

  // Whether Find reads an archive, so that libarchive is needed.
  bool ReadsArchives(FileSystem& fs, const std::string& dir);

 private:
  bool HasCarried(FileSystem& fs) const;

  std::string carriedDir_;
};

// The build of `dir`'s index set from the published data as the folder and the program hold it
// (PublishedDataInput over the carried archives): the one routine behind the window's start
// button, its first build and `pomaret-cli build`. `dir` empty: the current directory.
BuildOutcome BuildFromPublishedData(FileSystem& fs, RegistryFactory& registry,
                                    BuilderObserver& observer, const std::string& dir,
                                    const BuildCheck& check = FolderDataCheck());

}  // namespace pomaret
