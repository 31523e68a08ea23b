// The named answer: an Answer as one JSON object with English field names, in UTF-8. Every front
// end that answers in JSON writes it here (find --json, the batch's NDJSON). docs/named-answer.md
// holds the schema; kNamedAnswerVersion changes when a field changes its meaning or goes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pomaret {

struct Answer;

inline constexpr int kNamedAnswerVersion = 1;

// The answer on one line, without a line end.
std::string NamedAnswerJson(const Answer& answer);

// The same with "row": the number of a batch's data row, from 1.
std::string NamedBatchRowJson(const Answer& answer, std::uint64_t row);

// {"version": ..., "error": message} on one line, without a line end; `message` in UTF-8.
std::string NamedErrorJson(std::string_view message);

}  // namespace pomaret
