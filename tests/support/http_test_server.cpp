/*
 * Runs a small HTTP server for tests. The constructor binds a loopback listener on a port the
 * system chooses and starts Loop on its own thread; Loop accepts one client at a time and hands it
 * to Answer. Answer reads the request head and takes the reply registered for its path under the
 * mutex, or a 404 page, then sends it as the reply's Mode says. A stop pipe, written by the
 * destructor, wakes every poll. That ends any wait, the current answer and then Loop, so the
 * thread can be joined.
 */
#include "support/http_test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace pomaret::test {

namespace {

// Loops over partial sends. MSG_NOSIGNAL makes a closed peer give an error rather than SIGPIPE.
bool SendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

HttpTestServer::HttpTestServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose one; getsockname below reads it back.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listener_, 8) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
      ::pipe2(stopPipe_, O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot start the test server on 127.0.0.1");
  }
  port_ = ntohs(addr.sin_port);
  // The thread starts last, once the listener and the pipe exist.
  thread_ = std::thread([this] { Loop(); });
}

HttpTestServer::~HttpTestServer() {
  (void)!::write(stopPipe_[1], "x", 1);
  thread_.join();
  ::close(listener_);
  ::close(stopPipe_[0]);
  ::close(stopPipe_[1]);
}

void HttpTestServer::Serve(const std::string& path, Reply reply) {
  std::lock_guard lock(mutex_);
  replies_[path] = std::move(reply);
}

std::string HttpTestServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int HttpTestServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void HttpTestServer::Loop() {
  for (;;) {
    pollfd fds[2] = {{stopPipe_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
    // An interrupted or failed poll is simply retried, with no timeout.
    if (::poll(fds, 2, -1) < 0) continue;
    // The stop is checked before the listener, so stopping wins over a waiting client.
    if (fds[0].revents) return;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    Answer(client);
    ::close(client);
  }
}

void HttpTestServer::Answer(int client) {
  std::string request;
  char buf[4096];
  // Reads until the blank line that ends the head, or 64 KiB; a request body is never read. Five
  // seconds of silence, a stop or a closed peer drops the client without an answer.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    pollfd fds[2] = {{stopPipe_[0], POLLIN, 0}, {client, POLLIN, 0}};
    if (::poll(fds, 2, 5000) <= 0 || fds[0].revents) return;
    const ssize_t n = ::recv(client, buf, sizeof buf, 0);
    if (n <= 0) return;
    request.append(buf, static_cast<std::size_t>(n));
  }
  // The path lies between the request line's first two spaces: "GET /k.zip HTTP/1.1" gives
  // "/k.zip".
  const auto start = request.find(' ') + 1;
  const std::string path = request.substr(start, request.find(' ', start) - start);
  Reply reply;
  {
    std::lock_guard lock(mutex_);
    // Every parsed request is counted for Requests, unknown paths included.
    ++requests_;
    const auto it = replies_.find(path);
    reply = it != replies_.end() ? it->second
                                 : Reply{404, "<html>not found</html>", Mode::Whole, "text/html"};
  }
  // Only ChunkedStall claims HTTP/1.1, since chunked transfer coding needs it.
  const bool chunked = reply.mode == Mode::ChunkedStall;
  std::string head = std::string(chunked ? "HTTP/1.1 " : "HTTP/1.0 ") +
                     std::to_string(reply.status) + " X\r\nContent-Type: " + reply.contentType +
                     "\r\n";
  if (!reply.location.empty()) head += "Location: " + reply.location + "\r\n";
  head += chunked ? std::string("Transfer-Encoding: chunked\r\n")
                  : "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  head += "\r\n";
  if (!SendAll(client, head.data(), head.size())) return;
  // True on a stop, on any activity or hangup from the client, or on a poll error; false only when
  // the time runs out.
  const auto waitForStop = [&](int ms) {
    pollfd fds[2] = {{stopPipe_[0], POLLIN, 0}, {client, POLLIN, 0}};
    return ::poll(fds, 2, ms) != 0;
  };
  if (reply.mode == Mode::Trickle) {
    for (const char& c : reply.body) {
      // Each byte is followed by a 200 ms pause, which ends the reply early on a stop or on client
      // activity.
      if (!SendAll(client, &c, 1) || waitForStop(200)) return;
    }
    return;
  }
  // Every mode but Whole sends half: for a 10-byte body, 5 bytes go out while Content-Length still
  // announces 10.
  const std::size_t sent = reply.mode == Mode::Whole ? reply.body.size() : reply.body.size() / 2;
  std::string body = reply.body.substr(0, sent);
  if (chunked) {
    char size[32];
    // The chunk size is in hex, so 26 bytes give "1a\r\n". No closing zero chunk follows, so the
    // body never completes.
    std::snprintf(size, sizeof size, "%zx\r\n", sent);
    body = size + body + "\r\n";
  }
  if (!SendAll(client, body.data(), body.size())) return;
  // CutShort returns here, and Loop then closes the connection.
  if (reply.mode == Mode::Stall || chunked) {
    // Holds the connection open, sending nothing, until the client gives up or the test ends.
    waitForStop(60000);
  }
}

}  // namespace pomaret::test
