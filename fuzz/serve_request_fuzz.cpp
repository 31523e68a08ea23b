// A request to the HTTP server, any bytes, as the server takes it: through the HTTP parser with the
// server's limits, then the method and target to the handler and a batch's body to the batch, over
// a small valid set. Every answer is a known status with a JSON body, every batch line is JSON.
#include <boost/asio/buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "serve/index_set_source.h"
#include "serve/request_handler.h"
#include "small_index_set.h"

using namespace pomaret;
namespace http = boost::beast::http;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool IsJson(std::string_view text) { return nlohmann::json::accept(text.begin(), text.end()); }

void Handle(RequestHandler& handler, std::string_view method, std::string_view target,
            std::string_view body) {
  const RequestPlan plan = handler.Plan(method, target);
  Check(!plan.batch || method == "POST");
  if (!plan.batch || plan.refused) {
    const unsigned s = plan.reply.status;
    Check(s == 200 || s == 204 || s == 400 || s == 404 || s == 405 || s == 503);
    if (s != 204) Check(IsJson(plan.reply.body));
    if (s == 405) Check(!plan.reply.allow.empty());
    return;
  }
  std::ostringstream out;
  handler.AnswerBatch(plan, body, out, nullptr);
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) Check(IsJson(line));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static IndexSetSource source(fuzz::SmallIndexSetDir());
  static RequestHandler handler(source);
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  // The bytes as a request on the wire.
  http::request_parser<http::string_body> parser;
  parser.header_limit(8 * 1024);
  parser.body_limit(64 * 1024);
  parser.eager(true);
  boost::beast::error_code ec;
  parser.put(boost::asio::buffer(input.data(), input.size()), ec);
  if (!ec && parser.is_header_done()) {
    const auto& req = parser.get();
    Handle(handler, std::string_view(req.method_string().data(), req.method_string().size()),
           std::string_view(req.target().data(), req.target().size()), req.body());
  }

  // The same bytes as a target after a method chosen by the first byte, a body after a NUL:
  // reaches the handler with what no HTTP parser would let through.
  if (size == 0) return 0;
  static constexpr std::string_view kMethods[] = {"GET", "POST", "OPTIONS", "DELETE"};
  const std::string_view rest = input.substr(1);
  const std::size_t nul = rest.find('\0');
  Handle(handler, kMethods[data[0] % 4], rest.substr(0, nul),
         nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1));

  RequestTarget target;
  if (ParseRequestTarget(rest.substr(0, nul), target)) Check(target.path.front() == '/');
  return 0;
}
