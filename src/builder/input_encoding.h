// Whether a line of an input file is code page 932 text, as the builder reads it. Japan Post also
// publishes the files in UTF-8; read as code page 932 they would make an index set of mojibake.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pomaret {

enum class LineEncoding {
  Cp932,     // ASCII only, or every byte in a code page 932 character
  Utf8,      // valid UTF-8 holding non-ASCII text
  NotCp932,  // neither: a byte or a byte pair that code page 932 does not have
};

LineEncoding ClassifyLine(std::string_view line);

// The message that stops a build at line `lineNumber` (from 1) of the input file `fileName`.
std::string EncodingMessage(LineEncoding encoding, const std::string& fileName,
                            std::uint64_t lineNumber);

}  // namespace pomaret
