// pomaret-cli serve as a child process on 127.0.0.1, meeting the signals it is run with: SIGHUP
// (a service manager's reload) opens the set afresh as often as it comes, idle or busy, and
// SIGTERM ends it cleanly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "http_client.h"
#include "support/index_fixture.h"

namespace pomaret::test {
namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

// The server's process, killed at the end of a test that failed before it could stop it.
class ServeProcess {
 public:
  explicit ServeProcess(const std::string& dir) {
    int err[2];
    if (::pipe2(err, O_CLOEXEC) != 0) return;
    std::vector<std::string> args = {POMARET_CLI_PATH, "serve",       "--dir",     dir,
                                     "--listen",       "127.0.0.1:0", "--threads", "2"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(err[1], 2);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(err[1]);
    err_ = err[0];
    port_ = ReadPort();
  }
  ~ServeProcess() {
    if (pid_ > 0 && !waited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (err_ >= 0) ::close(err_);
  }

  unsigned short Port() const { return port_; }
  void Signal(int sig) const { ::kill(pid_, sig); }

  // The exit as waitpid gives it, or -1 when the process did not end within `limit`.
  int WaitForExit(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        waited_ = true;
        return status;
      }
      std::this_thread::sleep_for(10ms);
    }
    return -1;
  }

 private:
  // From the line it writes once it listens: "... listening on 127.0.0.1:PORT for ...".
  unsigned short ReadPort() {
    std::string text;
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
      pollfd p{err_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buf[512];
      const ssize_t n = ::read(err_, buf, sizeof buf);
      if (n <= 0) break;
      text.append(buf, static_cast<std::size_t>(n));
    }
    const std::string mark = "listening on 127.0.0.1:";
    const std::size_t at = text.find(mark);
    return at == std::string::npos
               ? 0
               : static_cast<unsigned short>(std::stoi(text.substr(at + mark.size())));
  }

  pid_t pid_ = -1;
  int err_ = -1;
  unsigned short port_ = 0;
  bool waited_ = false;
};

std::vector<TownArea> Towns() {
  return {{"01101", "1000005", "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", "ﾏﾙﾉｳﾁ", "東京都", "千代田区", "丸の内"}};
}

// A request that finds no server is answered with status 0.
HttpAnswer Ask(unsigned short port, const std::string& target) {
  try {
    return Get(port, target);
  } catch (const std::exception&) {
    return {};
  }
}

// The set number /healthz reports, 0 when it does not answer 200.
int SetNumber(unsigned short port) {
  const HttpAnswer health = Ask(port, "/healthz");
  return health.status == 200 ? Json::parse(health.body)["set"].get<int>() : 0;
}

// Waits, bounded, for the server to take up a hang-up: a set opened afresh.
int SetAfterHangUp(unsigned short port, int before) {
  int now = before;
  for (int i = 0; i < 200 && now == before; ++i) {
    std::this_thread::sleep_for(10ms);
    now = SetNumber(port);
  }
  return now;
}

TEST(ServeSignals, HangUpsReopenTheSetIdleOrBusyAndTerminateEndsCleanly) {
  TempDir dir;
  ASSERT_TRUE(BuildIndexSet(dir.path(), Towns()));
  ServeProcess serve(dir.path());
  ASSERT_NE(serve.Port(), 0) << "serve did not say where it listens";
  int set = SetNumber(serve.Port());
  ASSERT_EQ(set, 1);

  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("idle hang-up " + std::to_string(i + 1));
    serve.Signal(SIGHUP);
    const int next = SetAfterHangUp(serve.Port(), set);
    EXPECT_EQ(next, set + 1);
    set = next;
  }

  std::atomic<bool> asking{true};
  std::atomic<int> answered{0}, failed{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < 2; ++c) {
    clients.emplace_back([&] {
      for (int i = 0; i < 2000 && asking; ++i) {
        const HttpAnswer a = Ask(serve.Port(), "/v1/code/1000005");
        ++(a.status == 200 ? answered : failed);
      }
    });
  }
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("busy hang-up " + std::to_string(i + 1));
    serve.Signal(SIGHUP);
    const int next = SetAfterHangUp(serve.Port(), set);
    EXPECT_GT(next, set);
    set = next;
  }
  asking = false;
  for (std::thread& t : clients) t.join();
  EXPECT_EQ(failed, 0) << "of " << answered + failed;
  EXPECT_GT(answered, 0);

  serve.Signal(SIGTERM);
  const int status = serve.WaitForExit(10s);
  ASSERT_NE(status, -1) << "serve did not end on SIGTERM";
  EXPECT_TRUE(WIFEXITED(status)) << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace pomaret::test
