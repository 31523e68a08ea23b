// The server on Boost.Beast: one listening socket, a few threads, every connection held without a
// thread of its own, so that idle and slow clients cost memory only and wait for nobody.
#pragma once

#include <memory>
#include <string>

#include "serve/serve_settings.h"

namespace pomaret {

class HttpServer {
 public:
  explicit HttpServer(ServeSettings settings);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and listens; false, with `error` saying why, when the address cannot be had.
  bool Listen(std::string& error);
  // The port listened on (the one chosen when the settings asked for any).
  unsigned short Port() const;
  // The connections held at once: the settings' limit, or fewer when the descriptors run out
  // before it.
  std::size_t ConnectionLimit() const;
  // Answers until Stop().
  void Run();
  // From any thread: stops accepting, cancels the batches under way and makes Run() return.
  void Stop();
  // The next request opens the index set afresh.
  void Reload();

  // What the connections share, defined with them.
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace pomaret
