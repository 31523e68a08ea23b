// The header checks that decide where a request ends before anything reads its body: a request
// whose length the server and a proxy in front of it could read differently is refused and its
// connection closed, so that no body is ever taken for the next request.
#pragma once

#include <boost/beast/http/message.hpp>
#include <optional>

#include "serve/request_handler.h"

namespace pomaret {

// The refusal for a request whose Host or Transfer-Encoding makes it unsafe to answer, or none.
std::optional<HttpReply> FramingRefusal(const boost::beast::http::request_header<>& header);

}  // namespace pomaret
