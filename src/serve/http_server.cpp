#include "serve/http_server.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <optional>
#include <ostream>
#include <streambuf>
#include <thread>
#include <utility>
#include <vector>

#include "index/file_names.h"
#include "serve/idle_connections.h"
#include "serve/memory_budget.h"
#include "serve/request_framing.h"
#include "serve/request_handler.h"

namespace pomaret {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

namespace {

// A batch's answer on its way from the thread that looks the rows up to the connection that
// sends them, a chunk at a time. The queue is bounded: a client that reads slowly holds up its
// own batch, never memory.
struct BatchPipe {
  static constexpr std::size_t kChunkBytes = 16 * 1024;
  static constexpr std::size_t kQueuedBytes = 256 * 1024;

  std::mutex mutex;
  std::condition_variable space;
  std::deque<std::string> chunks;
  std::size_t queued = 0;
  bool finished = false;
  bool cancelled = false;

  bool Cancelled() {
    const std::lock_guard lock(mutex);
    return cancelled;
  }
  void Cancel() {
    {
      const std::lock_guard lock(mutex);
      cancelled = true;
    }
    space.notify_all();
  }
};

class PipeBuffer final : public std::streambuf {
 public:
  PipeBuffer(BatchPipe& pipe, std::function<void()> wake) : pipe_(pipe), wake_(std::move(wake)) {}
  void Flush() {
    if (held_.empty()) return;
    {
      std::unique_lock lock(pipe_.mutex);
      pipe_.space.wait(lock,
                       [&] { return pipe_.cancelled || pipe_.queued < BatchPipe::kQueuedBytes; });
      if (!pipe_.cancelled) {
        pipe_.queued += held_.size();
        pipe_.chunks.push_back(std::move(held_));
      }
    }
    held_.clear();
    wake_();
  }

 protected:
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    xsputn(&c, 1);
    return ch;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    held_.append(s, static_cast<std::size_t>(n));
    if (held_.size() >= BatchPipe::kChunkBytes) Flush();
    return n;
  }

 private:
  BatchPipe& pipe_;
  std::function<void()> wake_;
  std::string held_;
};

// Connections the descriptor limit has room for: each is one descriptor, and what is left must
// hold the set's files for each thread and batch that reads them (twice, while a new set comes in
// under the requests still reading the old), the listening socket, the event queue and the like.
std::size_t ConnectionRoom(std::size_t wanted, unsigned threads, std::size_t batches) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return wanted;
  const std::size_t sets = std::size(files::kIndexSet) * (threads + batches) * 2;
  const std::size_t reserve = 32 + sets;
  const auto descriptors = static_cast<std::size_t>(limit.rlim_cur);
  // With less room than that, half the descriptors still let the server answer someone.
  const std::size_t room = descriptors > 2 * reserve ? descriptors - reserve : descriptors / 2;
  return std::max<std::size_t>(1, std::min(wanted, room));
}

bool OutOfDescriptors(const beast::error_code& ec) {
  return ec == net::error::no_descriptors || ec == net::error::no_buffer_space ||
         ec == net::error::no_memory || ec == beast::error_code(ENFILE, beast::system_category());
}

}  // namespace

struct HttpServer::Impl {
  explicit Impl(ServeSettings s)
      : settings(std::move(s)),
        source(settings.dir),
        handler(source),
        threads(settings.threads ? settings.threads
                                 : std::max(1u, std::thread::hardware_concurrency())),
        connectionLimit(
            ConnectionRoom(settings.limits.maxConnections, threads, settings.limits.maxBatches)),
        budget(settings.limits.maxBufferedBytes),
        ioc(static_cast<int>(threads)) {}

  void Accept();
  void TurnAway(tcp::socket& socket);
  // Notified under the lock: once the count is 0, Run() may return and the server go.
  void BatchEnded() {
    const std::lock_guard lock(batchMutex);
    --batches;
    batchEnded.notify_all();
  }

  ServeSettings settings;
  IndexSetSource source;
  RequestHandler handler;
  unsigned threads;
  std::size_t connectionLimit;
  MemoryBudget budget;
  IdleConnections idle;
  std::atomic<std::size_t> connections{0};
  std::atomic<bool> stopping{false};
  std::mutex batchMutex;
  std::condition_variable batchEnded;
  std::size_t batches = 0;  // under batchMutex
  std::mutex pipesMutex;
  std::vector<std::weak_ptr<BatchPipe>> pipes;
  // Last, so that the connections its handlers hold go before the counters they update.
  net::io_context ioc;
  tcp::acceptor acceptor{ioc};
  // Out of descriptors, accepting again at once would fail again at once.
  net::steady_timer acceptPause{ioc};
};

namespace {

class Connection : public IdleConnections::Member, public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, HttpServer::Impl& server)
      : socket_(std::move(socket)), timer_(socket_.get_executor()), server_(server) {
    ++server_.connections;
  }
  ~Connection() {
    server_.budget.Give(bodyBytes_);
    --server_.connections;
  }

  void Start() { AwaitRequest(); }

  void Evict() override {
    net::post(socket_.get_executor(), [self = shared_from_this()] { self->Close(); });
  }

 private:
  using Request = http::request<http::string_body>;

  // Until the timer runs out; then whatever waits on the socket ends with an error.
  void Arm(std::chrono::milliseconds limit) {
    timedOut_ = false;
    timer_.expires_after(limit);
    // A wait that ran out just before this one was armed must not end the new one.
    const std::uint64_t armed = ++armed_;
    timer_.async_wait([self = shared_from_this(), armed](beast::error_code ec) {
      if (ec || armed != self->armed_) return;
      self->timedOut_ = true;
      beast::error_code ignored;
      self->socket_.cancel(ignored);
    });
  }

  // An idle connection waits without a buffer or a parser: a thousand of them cost little.
  void AwaitRequest() {
    parser_.reset();
    plan_ = {};
    if (buffer_.size() > 0) return ReadHeader();
    // A batch's body left its room behind.
    buffer_.shrink_to_fit();
    const ServeLimits& limits = server_.settings.limits;
    const bool crowded = server_.connections.load() * 4 >= server_.connectionLimit * 3;
    Arm(crowded ? std::min(limits.idleTimeout, limits.busyIdleTimeout) : limits.idleTimeout);
    server_.idle.Add(shared_from_this());
    socket_.async_wait(tcp::socket::wait_read, [self = shared_from_this()](beast::error_code ec) {
      // Chosen to make room for another: the request that may just have come is not read.
      if (!self->server_.idle.Remove(*self) || ec) return self->Close();
      self->ReadHeader();
    });
  }

  void ReadHeader() {
    const ServeLimits& limits = server_.settings.limits;
    Arm(limits.requestTimeout);
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(limits.maxHeaderBytes));
    parser_->body_limit(limits.maxBodyBytes);
    buffer_.max_size(limits.maxHeaderBytes + limits.maxBodyBytes + 1024);
    http::async_read_header(
        socket_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
  }

  // A read that failed: the status that says why, or none when the client went away.
  std::optional<HttpReply> ReadFailure(beast::error_code ec) {
    if (ec == http::error::end_of_stream || ec == net::error::eof) {
      if (timedOut_) return ErrorReply(408, "the request did not arrive in time");
      return std::nullopt;
    }
    if (timedOut_) return ErrorReply(408, "the request did not arrive in time");
    if (ec == http::error::header_limit || ec == http::error::buffer_overflow) {
      // The request line is taken before the fields: without a target it was that line alone
      // that went over the limit, and most of a request line is its target.
      if (parser_->get().target().empty()) return ErrorReply(414, "the URI is too long");
      return ErrorReply(431, "the request's header fields are too large");
    }
    if (ec == http::error::body_limit) return ErrorReply(413, "the request's body is too large");
    if (ec.category() == http::make_error_code(http::error::bad_target).category()) {
      return ErrorReply(400, "the request is not well-formed HTTP");
    }
    return std::nullopt;
  }

  void OnHeader(beast::error_code ec) {
    if (ec) {
      if (auto reply = ReadFailure(ec)) return Send(std::move(*reply), false);
      return Close();
    }
    const Request& req = parser_->get();
    origin_ = std::string(req[http::field::origin]);
    keepAlive_ = req.keep_alive();
    if (req.target().size() > server_.settings.limits.maxUriBytes) {
      return Send(ErrorReply(414, "the URI is too long"), false);
    }
    if (auto refusal = FramingRefusal(req)) return Send(std::move(*refusal), false);
    plan_ = server_.handler.Plan(
        std::string_view(req.method_string().data(), req.method_string().size()),
        std::string_view(req.target().data(), req.target().size()));
    // A body nobody reads would be taken for the next request: such a connection closes.
    const bool bodyLeft = !parser_->is_done();
    if (!plan_.batch || plan_.refused) return Send(std::move(plan_.reply), keepAlive_ && !bodyLeft);
    // The place among the batches is taken once the body is in: a client that sends it slowly
    // holds up nobody else's batch.
    if (bodyLeft && beast::iequals(req[http::field::expect], "100-continue")) {
      // A client that waits to be asked for its body is spared sending it for nothing.
      if (BatchesFull()) return Send(BatchesBusy(), false);
      auto go = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
      return http::async_write(socket_, *go,
                               [self = shared_from_this(), go](beast::error_code ec, std::size_t) {
                                 if (ec) return self->Close();
                                 self->ReadBody();
                               });
    }
    ReadBody();
  }

  bool BatchesFull() {
    const std::lock_guard lock(server_.batchMutex);
    return server_.batches >= server_.settings.limits.maxBatches;
  }

  static HttpReply BatchesBusy() {
    return ErrorReply(503, "too many batches under way; try again later");
  }

  bool TakeBatchPlace() {
    const std::lock_guard lock(server_.batchMutex);
    if (server_.batches >= server_.settings.limits.maxBatches) return false;
    ++server_.batches;
    return true;
  }

  // A piece at a time, so that the memory the body takes is counted as it arrives: bodies that
  // trickle in cost only what they have sent.
  void ReadBody() {
    if (parser_->is_done()) return BodyRead();
    http::async_read_some(socket_, buffer_, *parser_,
                          [self = shared_from_this()](beast::error_code ec, std::size_t) {
                            if (ec) {
                              self->GiveBodyBack();
                              if (auto reply = self->ReadFailure(ec))
                                return self->Send(std::move(*reply), false);
                              return self->Close();
                            }
                            if (!self->CountBody()) {
                              self->GiveBodyBack();
                              return self->Send(Overloaded(), false);
                            }
                            self->ReadBody();
                          });
  }

  void BodyRead() {
    if (!TakeBatchPlace()) {
      GiveBodyBack();
      return Send(BatchesBusy(), keepAlive_);
    }
    batchPlace_ = true;
    StartBatch();
  }

  bool CountBody() {
    const std::size_t held = parser_->get().body().capacity() + buffer_.capacity();
    if (held <= bodyBytes_) return true;
    if (!server_.budget.Take(held - bodyBytes_, false, bodyBytes_)) return false;
    bodyBytes_ = held;
    return true;
  }

  void GiveBodyBack() {
    if (parser_) std::string().swap(parser_->get().body());
    server_.budget.Give(std::exchange(bodyBytes_, 0));
  }

  static HttpReply Overloaded() {
    HttpReply reply = ErrorReply(503, "the server holds too much for its clients; try again later");
    reply.retryAfter = true;
    return reply;
  }

  void ReleaseBatchPlace() {
    if (!batchPlace_) return;
    batchPlace_ = false;
    server_.BatchEnded();
  }

  void AddCors(http::fields& fields, const std::string& allow) {
    if (server_.settings.allowOrigins.empty()) return;
    fields.set(http::field::vary, "Origin");
    if (!OriginAllowed(origin_, server_.settings.allowOrigins)) return;
    fields.set(http::field::access_control_allow_origin, origin_);
    if (!allow.empty()) {
      fields.set(http::field::access_control_allow_methods, allow);
      fields.set(http::field::access_control_allow_headers, "Content-Type");
      fields.set(http::field::access_control_max_age, "600");
    }
  }

  void Send(HttpReply reply, bool keepAlive) {
    // Held until the client has taken it all, which a slow reader makes long.
    const std::size_t held = reply.body.capacity();
    if (!server_.budget.Take(held, held <= kAlwaysSentBytes)) return Send(Overloaded(), keepAlive);
    auto res = std::make_shared<http::response<http::string_body>>(
        static_cast<http::status>(reply.status), 11);
    res->set(http::field::server, "pomaret");
    if (!reply.contentType.empty()) res->set(http::field::content_type, reply.contentType);
    if (!reply.allow.empty()) res->set(http::field::allow, reply.allow);
    if (reply.retryAfter) res->set(http::field::retry_after, "1");
    AddCors(*res, reply.status == 204 ? reply.allow : std::string());
    res->body() = std::move(reply.body);
    res->keep_alive(keepAlive);
    res->prepare_payload();
    Arm(server_.settings.limits.requestTimeout);
    http::async_write(
        socket_, *res,
        [self = shared_from_this(), res, keepAlive, held](beast::error_code ec, std::size_t) {
          std::string().swap(res->body());
          self->server_.budget.Give(held);
          if (ec || !keepAlive) return self->Close();
          self->AwaitRequest();
        });
  }

  void StartBatch() {
    auto pipe = std::make_shared<BatchPipe>();
    pipe_ = pipe;
    {
      const std::lock_guard lock(server_.pipesMutex);
      std::erase_if(server_.pipes, [](const auto& p) { return p.expired(); });
      server_.pipes.push_back(pipe);
    }
    head_.emplace(http::status::ok, 11);
    head_->set(http::field::server, "pomaret");
    head_->set(http::field::content_type, "application/x-ndjson");
    AddCors(*head_, {});
    head_->keep_alive(keepAlive_);
    head_->chunked(true);
    serializer_.emplace(*head_);
    writing_ = true;
    Arm(server_.settings.limits.requestTimeout);
    http::async_write_header(socket_, *serializer_,
                             [self = shared_from_this()](beast::error_code ec, std::size_t) {
                               self->writing_ = false;
                               if (ec) return self->Close();
                               self->Pump();
                             });
    std::string body = std::move(parser_->get().body());
    parser_.reset();
    const std::size_t bodyBytes = std::exchange(bodyBytes_, 0);
    auto self = shared_from_this();
    // The place among the batches goes with the thread, which gives it back when it ends, even
    // once the server has stopped and posts no more.
    batchPlace_ = false;
    std::thread([self, pipe, body = std::move(body), bodyBytes, plan = plan_]() mutable {
      HttpServer::Impl& server = self->server_;
      {
        auto pump = [self] { net::post(self->socket_.get_executor(), [self] { self->Pump(); }); };
        PipeBuffer out(*pipe, pump);
        std::ostream stream(&out);
        const std::function<bool()> cancelled = [&] {
          return pipe->Cancelled() || server.stopping.load();
        };
        server.handler.AnswerBatch(plan, body, stream, cancelled);
        stream.flush();
        out.Flush();
        {
          const std::lock_guard lock(pipe->mutex);
          pipe->finished = true;
        }
        pump();
      }
      std::string().swap(body);
      server.budget.Give(bodyBytes);
      // The connection goes with the io context's handlers, before the server's counters.
      self.reset();
      server.BatchEnded();
    }).detach();
  }

  // Sends the next chunk of the batch, or its end once the batch has finished.
  void Pump() {
    if (writing_ || !pipe_) return;
    std::unique_lock lock(pipe_->mutex);
    if (!pipe_->chunks.empty()) {
      sending_ = std::move(pipe_->chunks.front());
      pipe_->chunks.pop_front();
      pipe_->queued -= sending_.size();
      lock.unlock();
      pipe_->space.notify_all();
      writing_ = true;
      Arm(server_.settings.limits.requestTimeout);
      net::async_write(socket_, http::make_chunk(net::buffer(sending_)),
                       [self = shared_from_this()](beast::error_code ec, std::size_t) {
                         self->writing_ = false;
                         if (ec) return self->Close();
                         self->Pump();
                       });
      return;
    }
    if (!pipe_->finished) return;
    lock.unlock();
    pipe_.reset();
    writing_ = true;
    Arm(server_.settings.limits.requestTimeout);
    net::async_write(socket_, http::make_chunk_last(),
                     [self = shared_from_this()](beast::error_code ec, std::size_t) {
                       self->writing_ = false;
                       self->serializer_.reset();
                       self->head_.reset();
                       if (ec || !self->keepAlive_) return self->Close();
                       self->AwaitRequest();
                     });
  }

  void Close() {
    beast::error_code ignored;
    timer_.cancel();
    if (pipe_) pipe_->Cancel();
    socket_.shutdown(tcp::socket::shutdown_send, ignored);
    socket_.close(ignored);
  }

  tcp::socket socket_;
  net::steady_timer timer_;
  HttpServer::Impl& server_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  bool timedOut_ = false;
  std::uint64_t armed_ = 0;
  bool keepAlive_ = false;
  std::string origin_;
  RequestPlan plan_;
  std::size_t bodyBytes_ = 0;  // counted in the server's budget
  bool batchPlace_ = false;
  std::shared_ptr<BatchPipe> pipe_;
  std::optional<http::response<http::empty_body>> head_;
  std::optional<http::response_serializer<http::empty_body>> serializer_;
  bool writing_ = false;
  std::string sending_;
};

}  // namespace

void HttpServer::Impl::Accept() {
  acceptor.async_accept(net::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
    if (ec == net::error::operation_aborted || !acceptor.is_open()) return;
    if (OutOfDescriptors(ec)) {
      // The client waits in the listen queue meanwhile; a waiting connection's descriptor is
      // the one to be had soonest.
      idle.EvictOldest();
      acceptPause.expires_after(std::chrono::milliseconds(100));
      acceptPause.async_wait([this](beast::error_code ec) {
        if (!ec && acceptor.is_open()) Accept();
      });
      return;
    }
    if (!ec) {
      // Each connection that makes room goes before the new one is answered, so the count stays
      // at the limit.
      if (connections.load() < connectionLimit || idle.EvictOldest()) {
        std::make_shared<Connection>(std::move(socket), *this)->Start();
      } else {
        TurnAway(socket);
      }
    }
    Accept();
  });
}

void HttpServer::Impl::TurnAway(tcp::socket& socket) {
  // Said without waiting: a client that does not read gets the close alone.
  static const std::string busy = [] {
    const HttpReply reply = ErrorReply(503, "too many connections; try again later");
    return "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
           "Content-Length: " +
           std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
  }();
  beast::error_code ignored;
  socket.non_blocking(true, ignored);
  socket.write_some(net::buffer(busy), ignored);
  socket.close(ignored);
}

HttpServer::HttpServer(ServeSettings settings)
    : impl_(std::make_unique<Impl>(std::move(settings))) {}

HttpServer::~HttpServer() = default;

bool HttpServer::Listen(std::string& error) {
  beast::error_code ec;
  const net::ip::address address = net::ip::make_address(impl_->settings.address, ec);
  if (ec) {
    error = "'" + impl_->settings.address + "' is not an IP address";
    return false;
  }
  const tcp::endpoint endpoint(address, impl_->settings.port);
  tcp::acceptor& acceptor = impl_->acceptor;
  acceptor.open(endpoint.protocol(), ec);
  if (!ec) acceptor.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(net::socket_base::max_listen_connections, ec);
  if (ec) {
    error = "cannot listen on " + impl_->settings.address + ":" +
            std::to_string(impl_->settings.port) + ": " + ec.message();
    return false;
  }
  return true;
}

std::size_t HttpServer::ConnectionLimit() const { return impl_->connectionLimit; }

unsigned short HttpServer::Port() const {
  beast::error_code ec;
  return impl_->acceptor.local_endpoint(ec).port();
}

void HttpServer::Run() {
  Impl& s = *impl_;
  s.Accept();
  std::vector<std::thread> others;
  for (unsigned i = 1; i < s.threads; ++i) others.emplace_back([&s] { s.ioc.run(); });
  s.ioc.run();
  for (std::thread& t : others) t.join();
  // The batches' threads see the stop between rows; their connections go with the io context.
  std::unique_lock lock(s.batchMutex);
  s.batchEnded.wait(lock, [&] { return s.batches == 0; });
}

void HttpServer::Stop() {
  Impl& s = *impl_;
  s.stopping = true;
  {
    const std::lock_guard lock(s.pipesMutex);
    for (const auto& weak : s.pipes) {
      if (auto pipe = weak.lock()) pipe->Cancel();
    }
  }
  net::post(s.ioc, [&s] {
    beast::error_code ignored;
    s.acceptor.close(ignored);
    s.ioc.stop();
  });
}

void HttpServer::Reload() { impl_->source.Reload(); }

}  // namespace pomaret
