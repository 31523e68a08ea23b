// An HTTP/1.0 server on 127.0.0.1 for download tests: serves set bodies by path, one connection
// at a time, from its own thread, on a port the system picks; stopped by its destructor.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace pomaret::test {

class HttpTestServer {
 public:
  enum class Mode {
    Whole,         // the status line, Content-Length and the whole body
    CutShort,      // announces the whole body, sends half of it and closes
    Stall,         // announces the whole body, sends half of it and then nothing until stopped
    ChunkedStall,  // a chunked body: half of it in one chunk, then nothing until stopped
    Trickle,       // announces the whole body and sends it a byte every 200 ms
  };
  struct Reply {
    int status = 200;
    std::string body;
    Mode mode = Mode::Whole;
    std::string contentType = "application/zip";
    std::string location = {};  // a Location header, for a redirect
  };

  HttpTestServer();
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  void Serve(const std::string& path, Reply reply);
  // http://127.0.0.1:PORT + path
  std::string Url(const std::string& path) const;
  int Requests() const;

 private:
  void Loop();
  void Answer(int client);

  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  int requests_ = 0;
  std::thread thread_;
};

}  // namespace pomaret::test
