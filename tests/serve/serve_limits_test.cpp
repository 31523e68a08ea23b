// Requests the server must refuse, each with its status and a JSON error, and clients that must
// not hold up the others: slow ones, idle ones and one too many.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "http_client.h"
#include "lookup/named_answer.h"
#include "support/index_fixture.h"

namespace pomaret::test {
namespace {

using Json = nlohmann::json;

// A set of one town, and Small() with low limits, so that each limit is crossed by a request of a
// few kilobytes.
class ServeLimitsTest : public ::testing::Test {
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
  static ServeSettings Small() {
    ServeSettings s;
    s.dir = dir_->path();
    s.threads = 2;
    // For example, a 2000-byte header is over 1024, a 300-digit code path is over 256 URI bytes,
    // and a 5000-byte body is over 1000. The one-second timeout makes slow clients fail fast.
    s.limits.maxHeaderBytes = 1024;
    s.limits.maxUriBytes = 256;
    s.limits.maxBodyBytes = 1000;
    s.limits.requestTimeout = std::chrono::seconds(1);
    return s;
  }
  static inline TempDir* dir_ = nullptr;
};

TEST_F(ServeLimitsTest, EachBadRequestGetsItsStatusAndAJsonError) {
  RunningServer server(Small());
  // The tail of a request line plus a Host header; each case adds its own blank line, or more
  // headers first.
  const std::string get = " HTTP/1.1\r\nHost: h\r\n";
  struct Case {
    const char* what;
    std::string request;
    unsigned status;
  };
  // Note "request line past the header limit": about 2030 bytes, over both limits, is expected as
  // 414 and not 431. In the chunked case, 7d0 hex is 2000 bytes, over the 1000-byte body limit.
  const Case cases[] = {
      {"unknown path", "GET /v2/code/1000005" + get + "\r\n", 404},
      {"code path without a code", "GET /v1/code/" + get + "\r\n", 404},
      {"wrong method", "DELETE /healthz" + get + "\r\n", 405},
      {"batch by GET", "GET /v1/batch" + get + "\r\n", 405},
      {"not UTF-8", "GET /v1/code/%FF%FE" + get + "\r\n", 400},
      {"only outside code page 932", "GET /v1/address?q=%C3%A9%E2%99%A5" + get + "\r\n", 400},
      {"broken escape", "GET /v1/address?q=%E6%9D%zz" + get + "\r\n", 400},
      {"control character", "GET /v1/address?q=a%00b" + get + "\r\n", 400},
      {"no address", "GET /v1/address?q=+++" + get + "\r\n", 400},
      {"not a code", "GET /v1/code/abc" + get + "\r\n", 400},
      {"query value twice", "GET /v1/search?pref=a&pref=b" + get + "\r\n", 400},
      {"address too long", "GET /v1/address?q=" + std::string(600, '1') + get + "\r\n", 414},
      {"URI too long", "GET /v1/code/" + std::string(300, '1') + get + "\r\n", 414},
      {"request line past the header limit", "GET /" + std::string(2000, 'a') + get + "\r\n", 414},
      {"headers too large", "GET /healthz" + get + "X-Fill: " + std::string(2000, 'x') + "\r\n\r\n",
       431},
      {"body too large",
       "POST /v1/batch" + get + "Content-Length: 5000\r\n\r\n" + std::string(5000, '1'), 413},
      {"chunked body too large",
       "POST /v1/batch" + get + "Transfer-Encoding: chunked\r\n\r\n7d0\r\n" +
           std::string(2000, '1') + "\r\n0\r\n\r\n",
       413},
      {"not HTTP", "HELLO THERE\r\n\r\n", 400},
      {"bad header line", "GET /healthz" + get + "no colon here\r\n\r\n", 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh connection for each case, since a refusal may close it.
    Client client(server.Port());
    client.Send(c.request);
    const HttpAnswer answer = client.Read();
    EXPECT_EQ(answer.status, c.status);
    // Status 0 means the server closed without an answer. EXPECT_EQ above has already failed then,
    // and there is no body to check.
    if (answer.status == 0) continue;
    // Parsed with exceptions off, so a body that is not JSON gives a discarded value whose
    // contains() is false, and the test fails instead of throwing.
    const Json body = Json::parse(answer.body, nullptr, false);
    EXPECT_TRUE(body.contains("error")) << answer.body;
    EXPECT_EQ(body["version"], kNamedAnswerVersion);
    if (c.status == 405) {
      EXPECT_FALSE(answer.Header("allow").empty());
    }
  }
}

// Where a request ends must be read the same way by every hop: otherwise its body is answered as a
// second request, one that a proxy in front never saw.
TEST_F(ServeLimitsTest, AmbiguousFramingIsRefusedAndTheConnectionClosed) {
  RunningServer server(Small());
  const std::string smuggled = "GET /healthz HTTP/1.1\r\nHost: h\r\n\r\n";
  const std::string post = "POST /v1/batch HTTP/1.1\r\nHost: h\r\n";
  struct Case {
    const char* what;
    std::string request;
    unsigned status;
  };
  // Each case is followed by a whole GET /healthz. If the server framed the first request
  // differently, that GET would get an answer of its own.
  const Case cases[] = {
      {"gzip alone", post + "Transfer-Encoding: gzip\r\n\r\n" + smuggled, 400},
      {"identity", post + "Transfer-Encoding: identity\r\n\r\n" + smuggled, 400},
      {"chunked, then gzip", post + "Transfer-Encoding: chunked, gzip\r\n\r\n" + smuggled, 400},
      {"gzip with a length",
       post + "Transfer-Encoding: gzip\r\nContent-Length: 3\r\n\r\n1\r\n" + smuggled, 400},
      {"chunked twice", post + "Transfer-Encoding: chunked, chunked\r\n\r\n0\r\n\r\n" + smuggled,
       400},
      {"chunked twice over two lines",
       post + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" +
           smuggled,
       400},
      {"a coding before chunked",
       post + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n" + smuggled, 501},
      {"HTTP/1.0 and chunked",
       "POST /v1/batch HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" + smuggled, 400},
      {"HTTP/1.1 without Host", "GET /healthz HTTP/1.1\r\n\r\n" + smuggled, 400},
      {"two Hosts", "GET /healthz HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n" + smuggled, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Client client(server.Port());
    client.Send(c.request);
    const HttpAnswer answer = client.Read();
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.Header("connection"), "close");
    EXPECT_TRUE(Json::parse(answer.body, nullptr, false).contains("error")) << answer.body;
    // After the refusal the connection must be closed. A second Read that gets status 0 within 2
    // seconds shows the appended GET was never answered.
    EXPECT_EQ(client.Read(2).status, 0u) << "the rest was answered as a request";
  }
  // What frames a request soundly still does.
  const Case sound[] = {
      {"chunked", post + "Transfer-Encoding: Chunked\r\n\r\n8\r\n1000005\n\r\n0\r\n\r\n", 200},
      {"HTTP/1.0 without Host", "GET /healthz HTTP/1.0\r\n\r\n", 200},
  };
  // "Chunked" with a capital letter is still accepted. The chunk size 8 is the 8 bytes of
  // "1000005\n".
  for (const Case& c : sound) {
    SCOPED_TRACE(c.what);
    Client client(server.Port());
    client.Send(c.request);
    EXPECT_EQ(client.Read().status, c.status);
  }
}

// With only two batch slots and two bodies left half sent, a third batch is still expected to be
// answered at once.
TEST_F(ServeLimitsTest, BodiesSentSlowlyHoldUpNoOtherBatch) {
  ServeSettings s = Small();
  s.limits.maxBatches = 2;
  // Raised to 5 seconds so the slow clients are not cut off with 408 during the pause and the
  // third batch.
  s.limits.requestTimeout = std::chrono::seconds(5);
  RunningServer server(s);
  // Content-Length 16 matches the "1000" sent now plus the 12 bytes of "005\n1000005\n" sent
  // later.
  const std::string head = "POST /v1/batch HTTP/1.1\r\nHost: h\r\nContent-Length: 16\r\n\r\n";
  Client slow1(server.Port()), slow2(server.Port());
  ASSERT_TRUE(slow1.Send(head + "1000"));
  ASSERT_TRUE(slow2.Send(head + "1000"));
  // Gives the server time to take in both partial requests before the third batch arrives.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const HttpAnswer whole = Post(server.Port(), "/v1/batch", "1000005\n");
  EXPECT_EQ(whole.status, 200u);
  EXPECT_NE(whole.body.find("\"100-0005\""), std::string::npos) << whole.body;
  // The slow ones are answered too once their bodies are in.
  ASSERT_TRUE(slow1.Send("005\n1000005\n"));
  ASSERT_TRUE(slow2.Send("005\n1000005\n"));
  EXPECT_EQ(slow1.Read().status, 200u);
  EXPECT_EQ(slow2.Read().status, 200u);
}

TEST_F(ServeLimitsTest, SlowClientGets408AndHoldsUpNobody) {
  RunningServer server(Small());
  // One client stops before the blank line that ends the headers; the other sends 2 of its 100
  // body bytes.
  Client slow(server.Port()), slowBody(server.Port());
  ASSERT_TRUE(slow.Send("GET /healthz HTTP/1.1\r\nHost: h\r\n"));
  ASSERT_TRUE(slowBody.Send("POST /v1/batch HTTP/1.1\r\nHost: h\r\nContent-Length: 100\r\n\r\n10"));
  // While both wait for the rest of their requests, others are answered.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Get(server.Port(), "/v1/code/1000005").status, 200u);
  // Waits up to 5 seconds, beyond the one-second request timeout of Small().
  EXPECT_EQ(slow.Read(5).status, 408u);
  EXPECT_EQ(slowBody.Read(5).status, 408u);
}

TEST_F(ServeLimitsTest, IdleConnectionsCloseAfterTheirTime) {
  ServeSettings s = Small();
  s.limits.idleTimeout = std::chrono::seconds(1);
  RunningServer server(s);
  Client client(server.Port());
  client.Send("GET /healthz HTTP/1.1\r\nHost: h\r\n\r\n");
  ASSERT_EQ(client.Read().status, 200u);
  // Idle past its time: the server closes it without an answer.
  EXPECT_EQ(client.Read(3).status, 0u);
  // Once the server has closed, either Send fails or the Read gets 0. Either way the && gives
  // false.
  EXPECT_FALSE(client.Send("GET /healthz HTTP/1.1\r\nHost: h\r\n\r\n") && client.Read(2).status);
}

}  // namespace
}  // namespace pomaret::test
