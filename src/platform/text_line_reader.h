// Reads a text file line by line, as the builder reads the published CSV files: a line ends at
// CR LF or LF and is handed over without its line end; any byte, NUL included, is line content.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/file_stream.h"

namespace pomaret {

class TextLineReader {
 public:
  explicit TextLineReader(std::unique_ptr<TFileStream> stream);

  enum class Status { Line, End, Error };
  // Puts the next line into `line`. Error: the file could not be read (the line is lost).
  Status Next(std::string& line);

 private:
  bool Fill();

  std::unique_ptr<TFileStream> stream_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::int64_t remaining_ = 0;
  bool failed_ = false;
};

}  // namespace pomaret
