/*
 * Turns a request's method and target into a reply or a batch plan, with no socket involved.
 * ParseRequestTarget splits and decodes the target, MethodsOf picks the allowed methods or none
 * (404), and Plan answers OPTIONS and wrong methods itself. For GETs, Plan answers directly
 * through Health, OpenApiJson or Lookup. Every query value passes through QueryValue, which
 * refuses duplicates, control characters, text that cannot become code page 932, and overlong
 * values. Each answer leases an index-set session from IndexSetSource only while it is built; a
 * batch is checked once in Plan and leased again in AnswerBatch, where its NDJSON lines stream
 * out.
 */
#include "serve/request_handler.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "lookup/address_batch.h"
#include "lookup/lookup_query.h"
#include "lookup/named_answer.h"

namespace pomaret {

namespace {

// -1 for any non-hex character lets PercentDecode refuse a bad escape with a single sign check.
// Both letter cases are accepted.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A form's query string writes a space as '+'; a path keeps '+' as it is.
bool PercentDecode(std::string_view in, bool plusIsSpace, std::string& out) {
  // Cleared first, so a refused input leaves only part of the decoded text behind. Example with
  // plusIsSpace: %41%2b+ gives "A+ ". An escaped plus stays a plus; only a literal one becomes a
  // space.
  out.clear();
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '%') {
      // A '%' in one of the last two positions gets -1 instead of reading past the end, so "%4"
      // and a trailing "%" are refused.
      const int hi = i + 1 < in.size() ? HexValue(in[i + 1]) : -1;
      const int lo = i + 2 < in.size() ? HexValue(in[i + 2]) : -1;
      if (hi < 0 || lo < 0) return false;
      // For example, %E3 gives 14*16+3 = 227. Any byte can come out this way, including ones that
      // are not valid UTF-8.
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += plusIsSpace && c == '+' ? ' ' : c;
    }
  }
  return true;
}

// The trailing slash means the code is whatever follows it in the path.
constexpr std::string_view kCodePath = "/v1/code/";

// Returns the text for an Allow header, or nullptr, which Plan turns into a 404. Matches are
// exact: /v1/code/ with nothing after it, or /healthz/, is no resource.
const char* MethodsOf(std::string_view path) {
  if (path == "/v1/batch") return "POST, OPTIONS";
  if (path == "/healthz" || path == "/v1/openapi.json" || path == "/v1/address" ||
      path == "/v1/search" || (path.starts_with(kCodePath) && path.size() > kCodePath.size())) {
    return "GET, OPTIONS";
  }
  return nullptr;
}

// One query value as the engine takes it: code page 932, within the length a batch row may have.
// An absent value is empty.
// `dropped` gets what the value lost on the way (UTF-8).
bool QueryValue(const RequestTarget& target, std::string_view name, std::string& cp932,
                HttpReply& error, std::string* dropped = nullptr) {
  // All pairs are scanned, so a repeat anywhere is caught: q=a&q=b is a 400 "q given twice". A key
  // given with an empty value counts as given; an absent key returns true with empty output.
  cp932.clear();
  const std::string* given = nullptr;
  for (const auto& [key, value] : target.query) {
    if (key != name) continue;
    if (given) {
      error = ErrorReply(400, std::string(name) + " given twice");
      return false;
    }
    given = &value;
  }
  if (!given) return true;
  // Checked on the UTF-8 bytes before conversion. The unsigned cast lets bytes from 0x80 up pass,
  // while tab and every other byte below 0x20, as well as DEL, are refused.
  if (std::any_of(given->begin(), given->end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
    error = ErrorReply(400, std::string(name) + " holds a control character");
    return false;
  }
  std::string problem;
  if (!QueryTextFromUtf8(*given, cp932, problem, dropped)) {
    error = ErrorReply(400, std::string(name) + " " + problem);
    return false;
  }
  // Measured after conversion, in code-page-932 bytes, so a query value is held to the same limit
  // as a batch row.
  if (cp932.size() > kMaxBatchAddressBytes) {
    error = ErrorReply(400, std::string(name) + " is longer than " +
                                std::to_string(kMaxBatchAddressBytes) + " bytes");
    return false;
  }
  return true;
}

// No date gives empty text, which Health sends as null. The modulo keeps each field within its
// width, so 2024, 3, 7 gives "2024-03-07" and the result always fits the buffer.
std::string DateText(const std::optional<DataDate>& date) {
  if (!date) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date->year % 10000, date->month % 100,
                date->day % 100);
  return text;
}

HttpReply Unavailable(const IndexSetSource::Lease& lease) {
  return ErrorReply(503, "the index set cannot be opened: " + lease.Problem());
}

}  // namespace

// The target must begin with '/', so an absolute-form target or "*" is refused. Example:
// /v1/address?q=a+b&&x gives the path /v1/address and the pairs (q, "a b") and (x, ""). Empty
// pairs are skipped, and a key without '=' gets an empty value.
bool ParseRequestTarget(std::string_view target, RequestTarget& out) {
  out = {};
  if (target.empty() || target.front() != '/') return false;
  const std::size_t question = target.find('?');
  if (!PercentDecode(target.substr(0, question), false, out.path)) return false;
  if (question == std::string_view::npos) return true;
  std::string_view rest = target.substr(question + 1);
  // A fragment never reaches a server, but a client may send one anyway.
  rest = rest.substr(0, rest.find('#'));
  while (!rest.empty()) {
    const std::size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    if (pair.empty()) continue;
    const std::size_t eq = pair.find('=');
    std::string key, value;
    if (!PercentDecode(pair.substr(0, eq), true, key)) return false;
    if (eq != std::string_view::npos && !PercentDecode(pair.substr(eq + 1), true, value)) {
      return false;
    }
    out.query.emplace_back(std::move(key), std::move(value));
  }
  return true;
}

HttpReply ErrorReply(unsigned status, std::string_view message) {
  HttpReply reply;
  reply.status = status;
  reply.body = NamedErrorJson(message) + "\n";
  return reply;
}

// Exact, case-sensitive comparison. An empty origin is never allowed, even if the list holds an
// empty string.
bool OriginAllowed(std::string_view origin, const std::vector<std::string>& allowed) {
  return !origin.empty() && std::find(allowed.begin(), allowed.end(), origin) != allowed.end();
}

// The checks run in this order: target, resource, OPTIONS, method. An unknown path answers 404
// whatever the method, and OPTIONS answers 204 with the Allow methods and no body, without leasing
// the set.
RequestPlan RequestHandler::Plan(std::string_view method, std::string_view target) {
  RequestPlan plan;
  RequestTarget parsed;
  if (!ParseRequestTarget(target, parsed)) {
    plan.reply = ErrorReply(400, "the request target is not a path with a well-formed query");
    return plan;
  }
  const char* methods = MethodsOf(parsed.path);
  if (!methods) {
    plan.reply = ErrorReply(404, "no such resource");
    return plan;
  }
  const bool post = parsed.path == "/v1/batch";
  if (method == "OPTIONS") {
    plan.reply.status = 204;
    plan.reply.contentType.clear();
    plan.reply.allow = methods;
    return plan;
  }
  // For example, GET /v1/batch is a 405 that names POST and carries the Allow value "POST,
  // OPTIONS".
  if (method != (post ? "POST" : "GET")) {
    plan.reply = ErrorReply(405, "method not allowed; use " + std::string(post ? "POST" : "GET"));
    plan.reply.allow = methods;
    return plan;
  }
  if (post) {
    plan.batch = true;
    HttpReply error;
    std::string column;
    // The column value goes through the usual checks, but only its raw UTF-8 form, taken below, is
    // kept. refused tells the caller not to read the body.
    if (!QueryValue(parsed, "column", column, error)) {
      plan.reply = std::move(error);
      plan.refused = true;
      return plan;
    }
    // The batch reads the header row in its own encoding: the column name goes as it was given.
    for (const auto& [key, value] : parsed.query) {
      if (key == "column") plan.column = value;
    }
    // Said before the body is read, with the status the other endpoints give: once the batch's
    // answer has begun, a failure could only be one more line of a 200.
    IndexSetSource::Lease lease = source_.Acquire();
    if (!lease.Open()) {
      plan.reply = Unavailable(lease);
      plan.refused = true;
    }
    return plan;
  }
  if (parsed.path == "/healthz") {
    plan.reply = Health();
  } else if (parsed.path == "/v1/openapi.json") {
    plan.reply.body = OpenApiJson();
  } else {
    plan.reply = Lookup(parsed, parsed.path);
  }
  return plan;
}

// The code is the rest of the already-decoded path, wrapped as a query value so that it gets the
// same checks; it was decoded with plusIsSpace false, so a '+' in it stays as it is. Its
// normalised text must hold only digits and hyphens.
HttpReply RequestHandler::Lookup(const RequestTarget& target, std::string_view route) {
  HttpReply error;
  std::optional<LookupQuery> query;
  std::string given, dropped;
  if (route.starts_with(kCodePath)) {
    RequestTarget code{.path = {},
                       .query = {{"code", std::string(route.substr(kCodePath.size()))}}};
    if (!QueryValue(code, "code", given, error, &dropped)) return error;
    const std::string digits = LookupQuery::Code(given).Text();
    if (digits.empty() || digits.find_first_not_of("0123456789-") != std::string::npos) {
      return ErrorReply(400, "code takes the digits of a postal code");
    }
    query = LookupQuery::Code(given);
  } else if (route == "/v1/address") {
    if (!QueryValue(target, "q", given, error, &dropped)) return error;
    query = LookupQuery::DroppedText(given);
    // Every check runs before the lease is taken, so a malformed request never touches the index
    // set.
    if (query->Text().empty()) return ErrorReply(400, "q holds no text to search");
  } else {
    std::string pref, city, place;
    if (!QueryValue(target, "pref", pref, error, &dropped) ||
        !QueryValue(target, "city", city, error, &dropped) ||
        !QueryValue(target, "place", place, error, &dropped)) {
      return error;
    }
    // given joins the non-empty parts with single spaces: pref A, city empty, place C gives "A C".
    // No part is required.
    for (const std::string* part : {&pref, &city, &place}) {
      if (part->empty()) continue;
      if (!given.empty()) given += ' ';
      given += *part;
    }
    query = LookupQuery::Area(pref, city, place);
  }
  IndexSetSource::Lease lease = source_.Acquire();
  if (!lease.Open()) return Unavailable(lease);
  HttpReply reply;
  Answer answer = lease.Session().Ask(*query, std::move(given));
  // Adds to the answer what conversion dropped from the query values, so the client learns that
  // its text was changed.
  TellDropped(answer, dropped);
  reply.body = NamedAnswerJson(answer) + "\n";
  return reply;
}

HttpReply RequestHandler::Health() {
  IndexSetSource::Lease lease = source_.Acquire();
  if (!lease.Open()) return Unavailable(lease);
  // info refers into the lease, so it is read while the lease is alive. ordered_json keeps the
  // fields in the order written here.
  const IndexSetInfo& info = lease.Info();
  const std::string date = DateText(info.date);
  using Json = nlohmann::ordered_json;
  Json json{{"version", kNamedAnswerVersion},
            {"status", "ok"},
            {"data_date", date.empty() ? Json() : Json(date)},
            {"entries", info.entries},
            {"set", info.generation}};
  HttpReply reply;
  reply.body = json.dump() + "\n";
  return reply;
}

void RequestHandler::AnswerBatch(const RequestPlan& plan, std::string_view body, std::ostream& out,
                                 const std::function<bool()>& cancelled) {
  IndexSetSource::Lease lease = source_.Acquire();
  if (!lease.Open()) {
    out << NamedErrorJson("the index set cannot be opened: " + lease.Problem()) << '\n';
    return;
  }
  // Adapts the callback to BatchObserver. An empty function means the batch is never cancelled. It
  // holds a reference, which stays valid because the function outlives RunAddressBatch.
  class Stopper final : public BatchObserver {
   public:
    explicit Stopper(const std::function<bool()>& cancelled) : cancelled_(cancelled) {}
    bool Cancelled() override { return cancelled_ && cancelled_(); }

   private:
    const std::function<bool()>& cancelled_;
  } stopper(cancelled);
  // RunAddressBatch reads an istream, so the body is copied into one.
  std::istringstream in{std::string(body)};
  BatchOptions options;
  options.column = plan.column;
  options.format = BatchFormat::Ndjson;
  const BatchOutcome outcome = RunAddressBatch(in, out, lease.Session(), options, &stopper);
  // A cancelled run ends without a line. Any other unfinished run gets one last error line, since
  // its 200 status may already be sent.
  if (!outcome.done && !outcome.cancelled) out << NamedErrorJson(outcome.error) << '\n';
}

}  // namespace pomaret
