#include "serve/request_framing.h"

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/rfc7230.hpp>
#include <string>
#include <vector>

namespace pomaret {

namespace http = boost::beast::http;

std::optional<HttpReply> FramingRefusal(const http::request_header<>& header) {
  const std::size_t hosts = header.count(http::field::host);
  if (hosts > 1) return ErrorReply(400, "the request names more than one Host");
  if (hosts == 0 && header.version() >= 11) {
    return ErrorReply(400, "an HTTP/1.1 request must name its Host");
  }
  if (header.count(http::field::transfer_encoding) == 0) return std::nullopt;
  // An HTTP/1.0 sender knows no transfer codings: whatever it meant, its framing cannot be trusted.
  if (header.version() < 11) {
    return ErrorReply(400, "an HTTP/1.0 request cannot have a Transfer-Encoding");
  }
  std::vector<std::string> codings;
  const auto [first, last] = header.equal_range(http::field::transfer_encoding);
  for (auto it = first; it != last; ++it) {
    for (const auto coding : http::token_list(it->value())) codings.emplace_back(coding);
  }
  // Only chunked tells where the body ends; any other coding last leaves it to the closing of the
  // connection, which a request cannot use.
  if (codings.empty() || !boost::beast::iequals(codings.back(), "chunked")) {
    return ErrorReply(400, "a request's Transfer-Encoding must end with chunked");
  }
  if (codings.size() > 1) {
    for (std::size_t i = 0; i + 1 < codings.size(); ++i) {
      if (boost::beast::iequals(codings[i], "chunked")) {
        return ErrorReply(400, "a request's body is chunked more than once");
      }
    }
    return ErrorReply(501, "no transfer coding but chunked is understood");
  }
  return std::nullopt;
}

}  // namespace pomaret
