#include "lookup/named_answer.h"

#include <nlohmann/json.hpp>

#include "lookup/lookup_session.h"
#include "platform/codepage.h"

namespace pomaret {

namespace {

using Json = nlohmann::ordered_json;

Json Text(std::string_view cp932) { return Cp932ToUtf8(cp932); }

Json Row(const AnswerRow& r) {
  return Json{{"postal_code", Text(r.code)},
              {"prefecture", Text(r.prefecture)},
              {"municipality", Text(r.municipality)},
              {"town", Text(r.town)},
              {"town_without_note", Text(r.townWithoutNote)},
              {"note", Text(r.note)},
              {"office", Text(r.office)},
              {"prefecture_reading", Text(r.prefectureReading)},
              {"municipality_reading", Text(r.municipalityReading)},
              {"town_reading", Text(r.townReading)},
              {"address", Text(r.address)}};
}

std::string Dump(const Json& json) {
  // Texts are converted from code page 932, so they are valid UTF-8; a cut field's lone lead byte
  // became U+FFFD on the way.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json AnswerObject(const Answer& answer) {
  const AddressResolution& r = answer.resolution;
  Json rows = Json::array();
  for (const AnswerRow& row : answer.rows) rows.push_back(Row(row));
  Json json{{"version", kNamedAnswerVersion},
            {"query",
             {{"text", Text(answer.given)},
              {"prefecture", Text(r.prefecture)},
              {"municipality", Text(r.municipality)},
              {"place", Text(r.place)},
              {"rest", Text(r.rest)},
              {"match", MatchKindName(r.kind)},
              {"good_rows", r.goodRows},
              {"ambiguous", r.ambiguous()},
              {"truncated", answer.truncated},
              {"message", Text(answer.message)}}},
            {"rows", std::move(rows)}};
  return json;
}

}  // namespace

std::string NamedAnswerJson(const Answer& answer) { return Dump(AnswerObject(answer)); }

std::string NamedBatchRowJson(const Answer& answer, std::uint64_t row) {
  Json json{{"row", row}};
  json.update(AnswerObject(answer));
  return Dump(json);
}

std::string NamedErrorJson(std::string_view message) {
  return Dump(Json{{"version", kNamedAnswerVersion}, {"error", std::string(message)}});
}

}  // namespace pomaret
