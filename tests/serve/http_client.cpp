#include "http_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace pomaret::test {

namespace http = boost::beast::http;

RunningServer::RunningServer(ServeSettings settings)
    : server_([&] {
        settings.address = "127.0.0.1";
        settings.port = 0;
        return settings;
      }()) {
  std::string error;
  // A failed Listen throws with the server's message before any thread is started.
  if (!server_.Listen(error)) throw std::runtime_error(error);
  port_ = server_.Port();
  thread_ = std::thread([this] { server_.Run(); });
}

RunningServer::~RunningServer() {
  server_.Stop();
  thread_.join();
}

Client::Client(unsigned short port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    throw std::runtime_error("cannot connect to the test server");
  }
}

Client::~Client() { ::close(fd_); }

bool Client::Send(const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a send on a connection the server has closed into a failed send, which
    // returns false instead of raising SIGPIPE.
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

HttpAnswer Client::Read(int seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  http::response_parser<http::string_body> parser;
  parser.body_limit(64 << 20);
  parser.eager(true);
  HttpAnswer answer;
  boost::beast::error_code ec;
  for (;;) {
    // Bytes left over from an earlier response are fed to the parser first. Whatever it does not
    // consume stays in held_ for the next Read, so back-to-back responses are kept apart.
    if (!held_.empty()) {
      const std::size_t used = parser.put(boost::asio::buffer(held_), ec);
      held_.erase(0, used);
      // need_more only means the response is not complete yet; the loop goes on to receive more
      // bytes.
      if (ec == http::error::need_more) ec = {};
      if (ec || parser.is_done()) break;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    pollfd p{fd_, POLLIN, 0};
    // Waits only for the time left until the deadline; a timeout or a poll error returns the empty
    // answer.
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return answer;
    char chunk[65536];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) {
      // On close or error with nothing parsed, the answer stays empty. Otherwise put_eof lets the
      // parser finish a response whose body ends with the connection.
      if (!parser.got_some()) return answer;
      parser.put_eof(ec);
      break;
    }
    held_.append(chunk, static_cast<std::size_t>(n));
  }
  if (!parser.is_done()) return answer;
  const auto& res = parser.get();
  answer.status = res.result_int();
  for (const auto& field : res) {
    std::string name(field.name_string());
    // Header names are lowercased, so callers look them up as connection or retry-after; a
    // repeated name keeps its last value.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    answer.headers[name] = std::string(field.value());
  }
  answer.body = res.body();
  return answer;
}

HttpAnswer Get(unsigned short port, const std::string& target, const std::string& headers) {
  Client client(port);
  client.Send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n");
  return client.Read();
}

HttpAnswer Post(unsigned short port, const std::string& target, const std::string& body) {
  Client client(port);
  client.Send("POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
              std::to_string(body.size()) + "\r\n\r\n" + body);
  return client.Read();
}

}  // namespace pomaret::test
