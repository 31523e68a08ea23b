/*
 * Builds a run's default inputs: each CSV file is found in the folder ignoring case, then opened
 * and dated by the path found.
 */
#include "builder/csv_input.h"

#include "index/published_files.h"

namespace pomaret {

CsvFile FolderCsvFile(FileSystem& fs, const std::string& dir, const std::string& name,
                      std::string label) {
  const std::string found = fs.FindCaseInsensitive(dir, name);
  if (found.empty()) return {};
  const std::string path = JoinPath(dir, found);
  // `fs` is captured by reference, so it must outlive the returned input.
  return {std::move(label), [&fs, path] { return fs.OpenRead(path); },
          [path] { return FileDate(path); }};
}

CsvInputs FolderCsvInput::Find(FileSystem& fs, const std::string& dir) {
  return {FolderCsvFile(fs, dir, kKenAllFile.csv), FolderCsvFile(fs, dir, kJigyosyoFile.csv)};
}

}  // namespace pomaret
