// A server that runs short of connections, descriptors or memory: idle clients make room for new
// ones, the descriptor limit is held below, and answers held for slow readers stay in a budget.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "http_client.h"
#include "support/index_fixture.h"

namespace pomaret::test {
namespace {

using namespace std::chrono_literals;

const std::string kHealth = "GET /healthz HTTP/1.1\r\nHost: h\r\n\r\n";

class ConnectionRoom : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    ASSERT_TRUE(BuildIndexSet(dir_->path(), {{"01101", "1000005", "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", "ﾏﾙﾉｳﾁ",
                                              "東京都", "千代田区", "丸の内"}}));
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static ServeSettings Settings(std::size_t connections) {
    ServeSettings s;
    s.dir = dir_->path();
    s.threads = 2;
    s.limits.maxConnections = connections;
    s.limits.requestTimeout = 5s;
    return s;
  }
  static inline TempDir* dir_ = nullptr;
};

// True once the server has closed the connection: a request on it gets no answer.
bool Closed(Client& client) { return !client.Send(kHealth) || client.Read(2).status == 0; }

TEST_F(ConnectionRoom, WhenFullTheLongestIdleConnectionMakesRoom) {
  RunningServer server(Settings(3));
  Client oldest(server.Port()), younger(server.Port()), busy(server.Port());
  for (Client* c : {&oldest, &younger}) {
    c->Send(kHealth);
    ASSERT_EQ(c->Read().status, 200u);
    // The server counts a connection idle a moment after its answer has gone: the two go idle
    // in this order only when the second waits for the first.
    std::this_thread::sleep_for(100ms);
  }
  // Half a request: this one is not idle and must not be closed for another.
  busy.Send("GET /healthz HTTP/1.1\r\n");
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(Get(server.Port(), "/healthz").status, 200u);
  EXPECT_TRUE(Closed(oldest));
  busy.Send("Host: h\r\n\r\n");
  EXPECT_EQ(busy.Read().status, 200u);
  younger.Send(kHealth);
  EXPECT_EQ(younger.Read().status, 200u);
}

TEST_F(ConnectionRoom, OneTooManyIsTurnedAwayOnlyWhenEveryConnectionIsBusy) {
  RunningServer server(Settings(2));
  Client first(server.Port()), second(server.Port());
  first.Send("GET /healthz HTTP/1.1\r\n");
  second.Send("GET /healthz HTTP/1.1\r\n");
  std::this_thread::sleep_for(100ms);
  const HttpAnswer away = Get(server.Port(), "/healthz");
  EXPECT_EQ(away.status, 503u);
  EXPECT_EQ(away.Header("connection"), "close");
  // Its request ended: its place is free again.
  first.Send("Host: h\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(first.Read().status, 200u);
  unsigned status = 0;
  for (int i = 0; i < 50 && status != 200; ++i) {
    std::this_thread::sleep_for(20ms);
    status = Get(server.Port(), "/healthz").status;
  }
  EXPECT_EQ(status, 200u);
}

TEST_F(ConnectionRoom, IdleTimeoutShortensWhenConnectionsCrowd) {
  ServeSettings s = Settings(4);
  s.limits.idleTimeout = 60s;
  s.limits.busyIdleTimeout = 300ms;
  RunningServer server(s);
  Client early(server.Port());
  early.Send(kHealth);
  ASSERT_EQ(early.Read().status, 200u);
  // The answer reaches the client a moment before the server turns back to waiting on it: the
  // others come only once the first is idle with room to spare.
  std::this_thread::sleep_for(200ms);
  Client second(server.Port()), third(server.Port());
  second.Send(kHealth);
  ASSERT_EQ(second.Read().status, 200u);
  // Three of four held: the third waits for its next request the short time only.
  third.Send(kHealth);
  ASSERT_EQ(third.Read().status, 200u);
  EXPECT_EQ(third.Read(3).status, 0u);
  EXPECT_TRUE(Closed(third));
  // One that went idle while there was room keeps its time.
  early.Send(kHealth);
  EXPECT_EQ(early.Read().status, 200u);
}

// Bodies that have come in part of the way are held in memory while the rest comes: a second one
// finds the budget taken, and so does a large answer, while small answers still go.
TEST_F(ConnectionRoom, BytesHeldForClientsStayInTheBudget) {
  // A thousand rows under one first digit, each with a long name: a large answer.
  TempDir many;
  std::vector<TownArea> towns;
  std::string name;
  for (int i = 0; i < 40; ++i) name += "長";
  for (int i = 0; i < 1000; ++i) {
    towns.push_back({"01101", std::to_string(1000000 + i), "ﾄｳｷｮｳﾄ", "ﾁﾖﾀﾞｸ", "ﾅｶﾞｲ", "東京都",
                     "千代田区", name + std::to_string(i)});
  }
  ASSERT_TRUE(BuildIndexSet(many.path(), towns));
  ServeSettings s = Settings(64);
  s.dir = many.path();
  s.limits.maxBufferedBytes = 512 * 1024;
  s.limits.maxBodyBytes = 2 * 1024 * 1024;
  RunningServer server(s);
  const HttpAnswer alone = Get(server.Port(), "/v1/code/1");
  ASSERT_EQ(alone.status, 200u);
  ASSERT_GT(alone.body.size(), kAlwaysSentBytes);
  const std::string head = "POST /v1/batch HTTP/1.1\r\nHost: h\r\nContent-Length: 1000000\r\n\r\n";
  std::string half;
  while (half.size() < 400'000) half += "1000005\n";
  // One body alone may take more than the whole budget.
  std::optional<Client> first(std::in_place, server.Port());
  Client second(server.Port());
  ASSERT_TRUE(first->Send(head + half + half));
  std::this_thread::sleep_for(300ms);
  second.Send(head + half);
  const HttpAnswer over = second.Read();
  EXPECT_EQ(over.status, 503u);
  EXPECT_EQ(over.Header("connection"), "close");
  const HttpAnswer refused = Get(server.Port(), "/v1/code/1");
  EXPECT_EQ(refused.status, 503u);
  EXPECT_EQ(refused.Header("retry-after"), "1");
  EXPECT_EQ(Get(server.Port(), "/v1/code/1000005").status, 200u);
  // Gone, its body is given back.
  first.reset();
  unsigned status = 0;
  for (int i = 0; i < 50 && status != 200; ++i) {
    std::this_thread::sleep_for(20ms);
    status = Get(server.Port(), "/v1/code/1").status;
  }
  EXPECT_EQ(status, 200u);
}

// Seconds of processor time `pid` has used.
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stoull(field);
    if (i == 15) system = std::stoull(field);
  }
  return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// As `ulimit -n 256` leaves it: soft and hard limit alike, so that nothing can be raised.
TEST_F(ConnectionRoom, DescriptorsRunningOutLeaveTheServerAnswering) {
  rlimit own{};
  ::getrlimit(RLIMIT_NOFILE, &own);
  if (own.rlim_max != RLIM_INFINITY && own.rlim_max < 1024) {
    GTEST_SKIP() << "the test needs 1,024 descriptors of its own; the hard limit is "
                 << own.rlim_max;
  }
  own.rlim_cur = own.rlim_max == RLIM_INFINITY ? 4096 : std::min<rlim_t>(own.rlim_max, 4096);
  ::setrlimit(RLIMIT_NOFILE, &own);
  int err[2];
  ASSERT_EQ(::pipe(err), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const rlimit few{256, 256};
    ::setrlimit(RLIMIT_NOFILE, &few);
    ::dup2(err[1], 2);
    ::close(err[0]);
    ::execl(POMARET_CLI_PATH, POMARET_CLI_PATH, "serve", "--dir", dir_->path().c_str(), "--listen",
            "127.0.0.1:0", "--threads", "2", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(err[1]);
  // Stopped however the test ends.
  struct Stop {
    pid_t pid;
    int err;
    ~Stop() {
      ::kill(pid, SIGTERM);
      int status = 0;
      ::waitpid(pid, &status, 0);
      ::close(err);
    }
  } stop{pid, err[0]};
  std::string said;
  unsigned short port = 0;
  char chunk[512];
  for (ssize_t n; port == 0 && (n = ::read(err[0], chunk, sizeof chunk)) > 0;) {
    said.append(chunk, static_cast<std::size_t>(n));
    const std::size_t at = said.find("127.0.0.1:");
    if (at != std::string::npos && said.find(' ', at) != std::string::npos) {
      port = static_cast<unsigned short>(std::stoi(said.substr(at + 10)));
    }
  }
  ASSERT_NE(port, 0) << said;
  EXPECT_NE(said.find("connections at most"), std::string::npos) << said;
  {
    std::vector<std::unique_ptr<Client>> idle;
    for (int i = 0; i < 400; ++i) idle.push_back(std::make_unique<Client>(port));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(Get(port, "/healthz").status, 200u);
    // Waiting for clients that send nothing costs the server no processor time.
    const double before = CpuSeconds(pid);
    std::this_thread::sleep_for(1s);
    EXPECT_LT(CpuSeconds(pid) - before, 0.5);
  }
}

}  // namespace
}  // namespace pomaret::test
