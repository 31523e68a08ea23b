// The client side of the serve tests: a server on 127.0.0.1 on a free port, run in a thread for
// one test, and requests sent to it as raw bytes, so that a test can send what no well-behaved
// client would.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <thread>

#include "serve/http_server.h"
#include "serve/serve_settings.h"

namespace pomaret::test {

class RunningServer {
 public:
  explicit RunningServer(ServeSettings settings);
  ~RunningServer();
  unsigned short Port() const { return port_; }

 private:
  HttpServer server_;
  std::thread thread_;
  unsigned short port_ = 0;
};

struct HttpAnswer {
  unsigned status = 0;                         // 0: the connection closed without an answer
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::string Header(const std::string& lowerName) const {
    const auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
  }
};

// A connection to the server, closed when it goes.
class Client {
 public:
  explicit Client(unsigned short port);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Sends bytes as they are; false when the server has closed.
  bool Send(const std::string& bytes);
  // Reads one answer, waiting at most `seconds`.
  HttpAnswer Read(int seconds = 10);

 private:
  int fd_ = -1;
  std::string held_;  // read but not yet part of an answer
};

// One request on a connection of its own.
HttpAnswer Get(unsigned short port, const std::string& target, const std::string& headers = {});
HttpAnswer Post(unsigned short port, const std::string& target, const std::string& body);

}  // namespace pomaret::test
