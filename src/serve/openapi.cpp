// The description a client generator or a person reads at /v1/openapi.json. Kept beside the
// handler that answers what it describes.
#include <string>
#include <string_view>

#include "lookup/named_answer.h"
#include "serve/request_handler.h"

namespace pomaret {

namespace {

// The whole document as one raw literal, so its quotes need no escaping, and the json delimiter
// lets the text hold a closing parenthesis followed by a quote. The paths listed here are the ones
// MethodsOf in request_handler.cpp accepts, with the same methods. The 503 on /v1/batch is the
// refusal Plan gives before any body is read. The @VERSION@ mark in info.version is replaced once,
// by OpenApiJson.
constexpr const char* kOpenApi = R"json({
  "openapi": "3.0.3",
  "info": {
    "title": "Pomaret postal lookups",
    "description": "Japanese postal codes and addresses from the local index set. Every lookup answers the named answer of pomaret-cli find --json; its version field says which.",
    "version": "@VERSION@"
  },
  "paths": {
    "/v1/code/{code}": {
      "get": {
        "summary": "A postal code or its first digits, typed any way (hyphen, full-width digits)",
        "parameters": [{"name": "code", "in": "path", "required": true, "schema": {"type": "string"}}],
        "responses": {"200": {"$ref": "#/components/responses/Answer"}, "400": {"$ref": "#/components/responses/Error"}}
      }
    },
    "/v1/address": {
      "get": {
        "summary": "A whole address or a postal code, as one text",
        "parameters": [{"name": "q", "in": "query", "required": true, "schema": {"type": "string", "maxLength": 512}}],
        "responses": {"200": {"$ref": "#/components/responses/Answer"}, "400": {"$ref": "#/components/responses/Error"}}
      }
    },
    "/v1/search": {
      "get": {
        "summary": "The area search: prefecture, municipality and place, each in kanji or kana; none lists the prefectures",
        "parameters": [
          {"name": "pref", "in": "query", "schema": {"type": "string"}},
          {"name": "city", "in": "query", "schema": {"type": "string"}},
          {"name": "place", "in": "query", "schema": {"type": "string"}}
        ],
        "responses": {"200": {"$ref": "#/components/responses/Answer"}, "400": {"$ref": "#/components/responses/Error"}}
      }
    },
    "/v1/batch": {
      "post": {
        "summary": "Many addresses at once: one a line, or a CSV whose header row names the address column (column=NAME or its number from 1). UTF-8 or code page 932.",
        "parameters": [{"name": "column", "in": "query", "schema": {"type": "string"}}],
        "requestBody": {"required": true, "content": {"text/plain": {"schema": {"type": "string"}}, "text/csv": {"schema": {"type": "string"}}}},
        "responses": {
          "200": {"description": "One named answer a line, in the order of the rows, each with its row number; streamed as it is answered. A last line with an error field when the body could not be read to its end.",
                  "content": {"application/x-ndjson": {"schema": {"type": "string"}}}},
          "413": {"$ref": "#/components/responses/Error"},
          "503": {"$ref": "#/components/responses/Error"}
        }
      }
    },
    "/healthz": {
      "get": {
        "summary": "Whether the index set is open, the date of its data and its number of entries",
        "responses": {
          "200": {"description": "Open", "content": {"application/json": {"schema": {"type": "object", "properties": {
            "version": {"type": "integer"}, "status": {"type": "string"}, "data_date": {"type": "string", "nullable": true, "format": "date"},
            "entries": {"type": "integer"}, "set": {"type": "integer", "description": "Counts the sets this process has opened"}}}}}},
          "503": {"$ref": "#/components/responses/Error"}
        }
      }
    },
    "/v1/openapi.json": {"get": {"summary": "This description", "responses": {"200": {"description": "OpenAPI 3"}}}}
  },
  "components": {
    "responses": {
      "Answer": {"description": "The named answer (docs/named-answer.md)", "content": {"application/json": {"schema": {"type": "object", "required": ["version", "query", "rows"]}}}},
      "Error": {"description": "Why the request was not answered", "content": {"application/json": {"schema": {"type": "object", "required": ["version", "error"],
        "properties": {"version": {"type": "integer"}, "error": {"type": "string"}}}}}}
    }
  }
}
)json";

}  // namespace

// Built on the first call and kept for the life of the process. A function-local static is
// initialised only once even when several request threads call at once, and the returned reference
// stays valid for good. Plan copies it into each reply's body.
const std::string& OpenApiJson() {
  static const std::string text = [] {
    // The description's version becomes the named-answer format version that every answer's own
    // version field carries (Health sends the same constant), so a client can check which answer
    // format the description describes.
    const std::string_view text = kOpenApi, mark = "@VERSION@";
    const std::size_t at = text.find(mark);
    // Splices the text before the mark, the number, and the text after it. If kNamedAnswerVersion
    // were 3, "version": "@VERSION@" would become "version": "3"; the quotes around the mark stay,
    // so the value remains a JSON string as OpenAPI's info.version requires.
    return std::string(text.substr(0, at)) + std::to_string(kNamedAnswerVersion) +
           std::string(text.substr(at + mark.size()));
  }();
  return text;
}

}  // namespace pomaret
