// Where a builder run's CSV bytes come from: the folder's ken_all.csv and jigyosyo.csv by default;
// the update layer hands in inputs that also read the published archives.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "index/data_date.h"
#include "platform/file_system.h"

namespace pomaret {

struct CsvFile {
  // Names the input in the status texts, in code page 932; empty: the texts stay as they are.
  std::string label;
  // Opens the CSV bytes from their start; nullptr when they cannot be opened. Empty: no such input.
  std::function<std::unique_ptr<TFileStream>()> open;
  // The date of the data it holds, as its file or archive member is dated; may be empty.
  std::function<std::optional<DataDate>()> date;
  // Why `open` gave nothing, and the text of a read that failed, in code page 932, for an input
  // that can fail in ways of its own (an archive); empty: the run's texts for its CSV files.
  std::function<std::string()> whyNotOpened = {};
  std::string readFailed = {};
  // Reads the input through again and checks it, for an input whose damage can show first as
  // wrong bytes (an archive member, checked only at its end); false when it is damaged.
  std::function<bool()> readsWhole = {};
  // The bytes come out of an archive, which needs libarchive loaded.
  bool fromArchive = false;

  explicit operator bool() const { return static_cast<bool>(open); }
};

struct CsvInputs {
  CsvFile kenAll;
  CsvFile jigyosyo;  // absent: the run registers the town areas only
};

class CsvInput {
 public:
  virtual ~CsvInput() = default;
  // The inputs of a run in `dir`, chosen once before the run reads anything.
  virtual CsvInputs Find(FileSystem& fs, const std::string& dir) = 0;
};

// The folder's own CSV files, matched ignoring case, without a label.
class FolderCsvInput final : public CsvInput {
 public:
  CsvInputs Find(FileSystem& fs, const std::string& dir) override;
};

// The folder's file `name` (any case) as an input with `label`; empty when there is none.
CsvFile FolderCsvFile(FileSystem& fs, const std::string& dir, const std::string& name,
                      std::string label = {});

}  // namespace pomaret
