// What the server answers, apart from the connection it answers on: the request's method and target
// in, a status and a JSON body out. The HTTP library reads the request and writes the reply; this
// part decides, so that it is tested and fuzzed without sockets.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "serve/index_set_source.h"
#include "serve/serve_settings.h"

namespace pomaret {

struct HttpReply {
  unsigned status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::string allow;        // the methods a 405 names
  bool retryAfter = false;  // a 503 that passes once the server holds less
};

// The request target split at '?', the path and each query value percent-decoded.
struct RequestTarget {
  std::string path;
  std::vector<std::pair<std::string, std::string>> query;
};

// False when the target is not a path or holds a malformed percent escape.
bool ParseRequestTarget(std::string_view target, RequestTarget& out);

// {"version": ..., "error": message} for `status`.
HttpReply ErrorReply(unsigned status, std::string_view message);

// A request that needs no body, or the check that a request for a batch may go on.
struct RequestPlan {
  bool batch = false;  // the body is read and answered by AnswerBatch
  std::string column;  // a batch's address column, when its body is a CSV with a header row
  HttpReply reply;     // the answer when not a batch, or why the batch is refused
  bool refused = false;
};

class RequestHandler {
 public:
  explicit RequestHandler(IndexSetSource& source) : source_(source) {}

  RequestPlan Plan(std::string_view method, std::string_view target);
  // The batch's NDJSON answer, one line per row (an error line last when the body could not be
  // read to its end). Runs until the body is answered or `cancelled` says true between rows.
  void AnswerBatch(const RequestPlan& plan, std::string_view body, std::ostream& out,
                   const std::function<bool()>& cancelled);

 private:
  HttpReply Lookup(const RequestTarget& target, std::string_view route);
  HttpReply Health();

  IndexSetSource& source_;
};

// Whether a page of `origin` may read the answers.
bool OriginAllowed(std::string_view origin, const std::vector<std::string>& allowed);

// The description of the endpoints (OpenAPI 3).
const std::string& OpenApiJson();

}  // namespace pomaret
