/*
 * Turns the serve command's arguments into ServeSettings and runs an HttpServer with them until a
 * signal stops it. RunServeCommand parses the arguments with ParseServeArguments, checks the
 * directory, raises the descriptor limit and builds the server. It then blocks the signals with
 * ServeSignals and listens. After that it routes SIGHUP to Reload and SIGINT or SIGTERM to Stop,
 * and blocks in Run. Problems go to err, with exit code 2 for usage errors and 1 for the rest.
 */
#include "serve/serve_command.h"

#include <sys/resource.h>

#include <algorithm>
#include <boost/beast/core/string.hpp>
#include <charconv>
#include <filesystem>
#include <ostream>

#include "serve/http_server.h"
#include "serve/index_set_source.h"
#include "serve/serve_signals.h"

namespace pomaret {

namespace {

// Accepts only a decimal number that fills the whole text and lies in [low, high]. Empty text, a
// sign, spaces or a value past 64 bits give false. Leading zeros pass: "08080" reads as 8080.
bool Number(const std::string& text, std::uint64_t low, std::uint64_t high, std::uint64_t& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && value >= low && value <= high;
}

// "127.0.0.1:8080", "[::1]:8080", ":8080" (every IPv4 address).
bool ParseListen(const std::string& text, ServeSettings& s) {
  // The last colon splits host from port, so an IPv6 host keeps its own colons: "[::1]:8080" gives
  // host "[::1]" and port "8080".
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos) return false;
  std::string host = text.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  std::uint64_t port = 0;
  // Port 0 is accepted and asks the server for any free port.
  if (!Number(text.substr(colon + 1), 0, 65535, port)) return false;
  // An empty host, as in ":8080", becomes 0.0.0.0.
  s.address = host.empty() ? "0.0.0.0" : host;
  s.port = static_cast<unsigned short>(port);
  return true;
}

// Each idle connection is one descriptor: the soft limit, often 1,024, would stop the server
// before its own limit does.
void RaiseDescriptorLimit() {
  rlimit limit{};
  // Only the soft limit is lifted, and only up to the hard limit. A failure is ignored;
  // RunServeCommand then warns when the server allows fewer connections than asked.
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace

std::optional<ServeSettings> ParseServeArguments(const std::vector<std::string>& args,
                                                 std::string& problem) {
  ServeSettings s;
  ServeLimits& l = s.limits;
  // 2^32, that is 4294967296, is the upper bound for both byte budgets.
  constexpr std::uint64_t kMaxBytes = std::uint64_t{1} << 32;
  static const std::string kFlags[] = {"--dir",
                                       "--listen",
                                       "--allow-origin",
                                       "--max-connections",
                                       "--max-header-bytes",
                                       "--max-uri-bytes",
                                       "--max-body-bytes",
                                       "--max-batches",
                                       "--max-buffered-bytes",
                                       "--request-timeout",
                                       "--idle-timeout",
                                       "--threads"};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Membership is checked before the value, so a mistyped last argument is reported as unknown
    // rather than as missing its value.
    if (std::find(std::begin(kFlags), std::end(kFlags), a) == std::end(kFlags)) {
      problem = "unknown argument '" + a + "'";
      return std::nullopt;
    }
    if (i + 1 >= args.size()) {
      problem = a + " needs a value";
      return std::nullopt;
    }
    // The value is taken as it stands, even if it looks like a flag: "--dir --listen" sets dir to
    // "--listen".
    const std::string& v = args[++i];
    std::uint64_t n = 0;
    // Stores the parsed value in n, or leaves the message in problem for the caller to return.
    auto number = [&](std::uint64_t low, std::uint64_t high) {
      if (Number(v, low, high, n)) return true;
      problem = a + " takes a number from " + std::to_string(low) + " to " + std::to_string(high);
      return false;
    };
    if (a == "--dir") {
      s.dir = v;
    } else if (a == "--listen") {
      if (!ParseListen(v, s)) {
        problem = "--listen takes ADDR:PORT, such as 127.0.0.1:8080";
        return std::nullopt;
      }
    } else if (a == "--allow-origin") {
      if (v.empty() || v == "*") {
        problem = "--allow-origin takes one origin, such as https://forms.example";
        return std::nullopt;
      }
      // The origin a browser gives sandboxed frames, local files and some redirects: allowing it
      // lets any such page read the answers, whoever wrote it.
      if (boost::beast::iequals(v, "null")) {
        problem =
            "--allow-origin null would let any sandboxed frame or local file read the answers; "
            "name the page's own origin, such as https://forms.example";
        return std::nullopt;
      }
      // Each --allow-origin adds to the list; every other flag given twice keeps its last value.
      s.allowOrigins.push_back(v);
    } else if (a == "--max-connections") {
      if (!number(1, 1'000'000)) return std::nullopt;
      l.maxConnections = n;
    } else if (a == "--max-header-bytes") {
      if (!number(512, 1 << 20)) return std::nullopt;
      l.maxHeaderBytes = n;
    } else if (a == "--max-uri-bytes") {
      if (!number(64, 1 << 20)) return std::nullopt;
      l.maxUriBytes = n;
    } else if (a == "--max-body-bytes") {
      if (!number(1, kMaxBytes)) return std::nullopt;
      l.maxBodyBytes = n;
    } else if (a == "--max-batches") {
      if (!number(1, 1024)) return std::nullopt;
      l.maxBatches = n;
    } else if (a == "--max-buffered-bytes") {
      if (!number(1 << 20, kMaxBytes)) return std::nullopt;
      l.maxBufferedBytes = n;
    } else if (a == "--request-timeout") {
      if (!number(1, 3600)) return std::nullopt;
      // The seconds are stored as the milliseconds that ServeLimits holds: 10 becomes 10000 ms.
      l.requestTimeout = std::chrono::seconds(n);
    } else if (a == "--idle-timeout") {
      if (!number(1, 86400)) return std::nullopt;
      l.idleTimeout = std::chrono::seconds(n);
    } else if (a == "--threads") {
      if (!number(1, 256)) return std::nullopt;
      s.threads = static_cast<unsigned>(n);
    } else {
      problem = "unknown argument '" + a + "'";
      return std::nullopt;
    }
  }
  return s;
}

int RunServeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Help is given only when it is the sole argument; mixed with other flags, --help is an unknown
  // argument.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << kServeUsage << '\n' << kServeHelp;
    return 0;
  }
  std::string problem;
  const std::optional<ServeSettings> settings = ParseServeArguments(args, problem);
  if (!settings) {
    err << "pomaret-cli serve: " << problem << '\n' << kServeUsage;
    return 2;
  }
  std::error_code ec;
  // The error_code form does not throw: a path that cannot be examined is reported as not a
  // directory.
  if (!std::filesystem::is_directory(settings->dir, ec)) {
    err << "pomaret-cli serve: " << settings->dir << " is not a directory\n";
    return 1;
  }
  // Raised before the server is built, so the limit it sees already includes the increase.
  RaiseDescriptorLimit();
  HttpServer server(*settings);
  // Before the server's threads start, which then never take these signals, and before it says it
  // listens, after which a service manager may send them.
  ServeSignals signals;
  if (!server.Listen(problem)) {
    err << "pomaret-cli serve: " << problem << '\n';
    return 1;
  }
  // Only a warning: the server still runs, with the smaller limit.
  if (server.ConnectionLimit() < settings->limits.maxConnections) {
    err << "pomaret-cli serve: " << server.ConnectionLimit()
        << " connections at most: the descriptor limit (ulimit -n) leaves no room for more\n";
  }
  // signals is declared after server, so it is destroyed first, and its destructor joins the
  // waiting thread before server goes, as the lambdas' references to server require.
  signals.Start([&server] { server.Reload(); }, [&server] { server.Stop(); });
  // Port() is printed rather than the requested port so that port 0 shows the port actually bound.
  // std::endl flushes err at once.
  err << "pomaret-cli serve: listening on " << settings->address << ':' << server.Port()
      << " for the index set in " << std::filesystem::absolute(settings->dir, ec).string()
      << std::endl;
  out.flush();
  // Blocks until Stop is called from the signal thread; a normal stop exits with 0.
  server.Run();
  return 0;
}

}  // namespace pomaret
