// What a running server is told: where the index set is, where to listen, which web pages may call
// it, and the bounds that keep one client from holding up the others.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace pomaret {

struct ServeLimits {
  // Connections held at once, and fewer when the descriptor limit leaves less room. One more
  // closes the connection that has waited longest for its next request, or, when every one is
  // busy with a request, is answered 503 and closed.
  std::size_t maxConnections = 1024;
  // The request line and the header fields together (431; a request line alone that long: 414).
  std::size_t maxHeaderBytes = 8 * 1024;
  // The request target, query included (414).
  std::size_t maxUriBytes = 4 * 1024;
  // A batch's body (413).
  std::size_t maxBodyBytes = 1024 * 1024;
  // From a request's first byte to its last, and for each part of an answer to leave (408).
  std::chrono::milliseconds requestTimeout{10'000};
  // How long a kept-alive connection may wait for its next request before it is closed.
  std::chrono::milliseconds idleTimeout{60'000};
  // The same once three quarters of the connections are held, so that room is made before the
  // limit is reached.
  std::chrono::milliseconds busyIdleTimeout{5'000};
  // Answers on their way out and bodies on their way in, held at once: an answer over it is 503
  // with Retry-After (one alone always goes, and so do answers of kAlwaysSentBytes or less), a body
  // over it 503 and closed.
  std::size_t maxBufferedBytes = 64 * 1024 * 1024;
  // Batches answered at once; one more is answered 503.
  std::size_t maxBatches = 4;
};

// Small answers are never refused for memory: they are most of the answers, and all the
// connections' together stay small next to the budget.
inline constexpr std::size_t kAlwaysSentBytes = 16 * 1024;

struct ServeSettings {
  std::string dir = ".";
  std::string address = "127.0.0.1";
  unsigned short port = 8080;  // 0: any free port
  // Origins whose pages get CORS headers, exactly as a browser sends them ("https://a.example").
  std::vector<std::string> allowOrigins;
  // Threads answering requests; 0: one per core.
  unsigned threads = 0;
  ServeLimits limits;
};

}  // namespace pomaret
