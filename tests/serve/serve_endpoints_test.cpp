// Each endpoint over a real connection: the named answer as a lookup session writes it, the batch
// as NDJSON, the set's health, the description, and CORS headers only for the origins given.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "http_client.h"
#include "index/file_names.h"
#include "lookup/lookup_session.h"
#include "lookup/named_answer.h"
#include "platform/codepage.h"
#include "support/index_fixture.h"
#include "support/recording_sink.h"

namespace pomaret::test {
namespace {

using Json = nlohmann::json;

// Three towns under one municipality code, with the shared fields pulled out so that each row
// differs only in postal code, town kana and town kanji. Two codes start with 100 and one with
// 101.
std::vector<TownArea> Towns() {
  const std::string k = "01101", pk = "ﾄｳｷｮｳﾄ", ck = "ﾁﾖﾀﾞｸ", p = "東京都", c = "千代田区";
  return {{k, "1000005", pk, ck, "ﾏﾙﾉｳﾁ", p, c, "丸の内"},
          {k, "1000006", pk, ck, "ﾕｳﾗｸﾁｮｳ", p, c, "有楽町"},
          {k, "1010021", pk, ck, "ｿﾄｶﾝﾀﾞ", p, c, "外神田"}};
}

// Builds one index set per suite in a temporary folder that every test reads; each test starts its
// own server on it, or on another folder it makes.
class ServeEndpoints : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    ASSERT_TRUE(BuildIndexSet(dir_->path(), Towns()));
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  // Two threads and the suite's folder. When no origins are given, allowOrigins stays empty, which
  // is the setting the CORS test expects to send no allow-origin header.
  static ServeSettings Settings(std::vector<std::string> origins = {}) {
    ServeSettings s;
    s.dir = dir_->path();
    s.threads = 2;
    s.allowOrigins = std::move(origins);
    return s;
  }
  // It is `static inline` so that no definition outside the class is needed. The pointer is owned
  // here: new in SetUpTestSuite and deleted in TearDownTestSuite.
  static inline TempDir* dir_ = nullptr;
};

// Turns UTF-8 test text into code page 932, the form the session's queries and "given" text take
// here.
std::string Utf8Cp(const std::string& utf8) { return Utf8ToCp932(utf8); }

// The expected body comes from a LookupSession opened directly on the same folder. The test
// therefore checks that the server answers byte for byte what the session writes, followed by one
// newline.
TEST_F(ServeEndpoints, LookupsAnswerWhatTheSessionAnswers) {
  RecordingSink sink;
  LookupSession session(dir_->path(), sink);
  ASSERT_TRUE(session.Open());
  struct Case {
    std::string target;
    LookupQuery query;
    std::string given;  // UTF-8
  };
  // Each target's escapes decode to its given column, with '+' in a query standing for a space.
  // The last case shows that a search with no parameters is still an Area query, of three empty
  // strings.
  const Case cases[] = {
      {"/v1/code/1000005", LookupQuery::Code("1000005"), "1000005"},
      {"/v1/code/100-0006", LookupQuery::Code("100-0006"), "100-0006"},
      {"/v1/code/100", LookupQuery::Code("100"), "100"},
      // An en dash between digits is the code's hyphen.
      {"/v1/code/100%E2%80%930006", LookupQuery::Code("100-0006"), "100-0006"},
      {"/v1/address?q=%E6%9D%B1%E4%BA%AC%E9%83%BD%E5%8D%83%E4%BB%A3%E7%94%B0%E5%8C%BA"
       "%E6%9C%89%E6%A5%BD%E7%94%BA1-2+3F",
       LookupQuery::DroppedText(Utf8Cp("東京都千代田区有楽町1-2 3F")),
       "東京都千代田区有楽町1-2 3F"},
      {"/v1/search?pref=%E6%9D%B1%E4%BA%AC%E9%83%BD&city=%E5%8D%83%E4%BB%A3%E7%94%B0%E5%8C%BA"
       "&place=%E5%A4%96%E7%A5%9E%E7%94%B0",
       LookupQuery::Area(Utf8Cp("東京都"), Utf8Cp("千代田区"), Utf8Cp("外神田")),
       "東京都 千代田区 外神田"},
      {"/v1/search", LookupQuery::Area("", "", ""), ""},
  };
  // One server serves every case, and each Get opens a connection of its own.
  RunningServer server(Settings());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const HttpAnswer answer = Get(server.Port(), c.target);
    EXPECT_EQ(answer.status, 200u);
    EXPECT_EQ(answer.Header("content-type"), "application/json");
    // The decoded text is compared in code page 932, so the session is asked exactly what the
    // server would pass it.
    EXPECT_EQ(answer.body, NamedAnswerJson(session.Ask(c.query, Utf8Cp(c.given))) + "\n");
    EXPECT_EQ(Json::parse(answer.body)["version"], kNamedAnswerVersion);
  }
}

TEST_F(ServeEndpoints, OneConnectionAnswersRequestAfterRequest) {
  RunningServer server(Settings());
  Client client(server.Port());
  // Both sent at once: the second waits in the buffer while the first is answered.
  ASSERT_TRUE(
      client.Send("GET /v1/code/1000005 HTTP/1.1\r\nHost: h\r\n\r\nGET /v1/code/1010021 "
                  "HTTP/1.1\r\nHost: h\r\n\r\n"));
  // Client::Read keeps bytes read past the first answer in held_. The second Read therefore finds
  // the second answer there instead of waiting on the socket.
  const HttpAnswer first = client.Read(), second = client.Read();
  EXPECT_EQ(Json::parse(first.body)["rows"][0]["postal_code"], "100-0005");
  EXPECT_EQ(Json::parse(second.body)["rows"][0]["postal_code"], "101-0021");
  // A third request on the same socket shows that the connection stayed open after both pipelined
  // answers.
  ASSERT_TRUE(client.Send("GET /healthz HTTP/1.1\r\nHost: h\r\n\r\n"));
  EXPECT_EQ(client.Read().status, 200u);
}

TEST_F(ServeEndpoints, BatchStreamsOneNamedAnswerPerRow) {
  RunningServer server(Settings());
  struct Case {
    std::string target, body;
    std::vector<std::string> codes;  // first row's code per answer line
  };
  // The first case has plain lines, where a blank or unknown line still gets its own numbered row;
  // an empty expected code leaves that row's code unchecked. The second picks the CSV column by
  // name and unquotes "1000005". The third sends a code page 932 body and picks the column by
  // number, where 2 is addr.
  const Case cases[] = {
      {"/v1/batch",
       "東京都千代田区丸の内1-1\n1010021\n\n存在しない\n",
       {"100-0005", "101-0021", "", ""}},
      {"/v1/batch?column=addr",
       "id,addr\r\n7,東京都千代田区有楽町\r\n8,\"1000005\"\r\n",
       {"100-0006", "100-0005"}},
      {"/v1/batch?column=2", Utf8ToCp932("id,addr\r\n7,東京都千代田区外神田\r\n"), {"101-0021"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const HttpAnswer answer = Post(server.Port(), c.target, c.body);
    EXPECT_EQ(answer.status, 200u);
    EXPECT_EQ(answer.Header("content-type"), "application/x-ndjson");
    EXPECT_EQ(answer.Header("transfer-encoding"), "chunked");
    std::istringstream lines(answer.body);
    std::string line;
    std::size_t n = 0;
    // Each NDJSON line is one JSON object. "row" counts from 1 in body order, blank lines
    // included, so line n must say n + 1.
    while (std::getline(lines, line)) {
      const Json row = Json::parse(line);
      ASSERT_LT(n, c.codes.size()) << line;
      EXPECT_EQ(row["row"], n + 1);
      EXPECT_EQ(row["version"], kNamedAnswerVersion);
      // A row with no results counts as code "", which matches the empty expectations of unchecked
      // rows.
      const std::string code = row["rows"].empty() ? "" : row["rows"][0]["postal_code"];
      if (!c.codes[n].empty()) {
        SCOPED_TRACE(line);
        EXPECT_EQ(code, c.codes[n]);
      }
      ++n;
    }
    // The count catches rows that were dropped or added beyond those expected.
    EXPECT_EQ(n, c.codes.size());
  }
  // Many rows: more than one chunk leaves, and every row is there in order.
  std::string many;
  // 400 lines of 8 bytes each make a body of 3200 bytes.
  for (int i = 0; i < 400; ++i) many += "1000005\n";
  const HttpAnswer big = Post(server.Port(), "/v1/batch", many);
  std::istringstream lines(big.body);
  std::string line, last;
  std::size_t n = 0;
  while (std::getline(lines, line)) ++n, last = line;
  EXPECT_EQ(n, 400u);
  // "row" on the last line being 400 shows that the order held to the end.
  EXPECT_EQ(Json::parse(last)["row"], 400);
}

TEST_F(ServeEndpoints, HealthAndDescription) {
  RunningServer server(Settings());
  const Json health = Json::parse(Get(server.Port(), "/healthz").body);
  EXPECT_EQ(health["status"], "ok");
  EXPECT_EQ(health["version"], kNamedAnswerVersion);
  // There are 3 entries, one for each town in Towns().
  EXPECT_EQ(health["entries"], 3);
  EXPECT_TRUE(health["data_date"].is_null() || health["data_date"].is_string());

  const HttpAnswer api = Get(server.Port(), "/v1/openapi.json");
  EXPECT_EQ(api.status, 200u);
  const Json paths = Json::parse(api.body)["paths"];
  for (const char* path : {"/v1/code/{code}", "/v1/address", "/v1/search", "/v1/batch", "/healthz",
                           "/v1/openapi.json"}) {
    EXPECT_TRUE(paths.contains(path)) << path;
  }
}

// A folder with no set in it: health answers 503 with a JSON error instead of 200.
TEST_F(ServeEndpoints, HealthSaysWhenThereIsNoSet) {
  TempDir empty;
  ServeSettings s = Settings();
  s.dir = empty.path();
  RunningServer server(s);
  const HttpAnswer health = Get(server.Port(), "/healthz");
  EXPECT_EQ(health.status, 503u);
  EXPECT_TRUE(Json::parse(health.body).contains("error"));
  // Every endpoint that needs the set refuses alike, a batch before its rows too.
  const HttpAnswer answers[] = {Get(server.Port(), "/v1/code/1000005"),
                                Post(server.Port(), "/v1/batch", "東京都千代田区丸の内\n")};
  for (const HttpAnswer& answer : answers) {
    EXPECT_EQ(answer.status, 503u);
    EXPECT_EQ(answer.Header("content-type"), "application/json");
    // The same bytes as the health answer: each refusal carries the one error body.
    EXPECT_EQ(answer.body, health.body);
  }
}

TEST_F(ServeEndpoints, CorsOnlyForTheOriginsGiven) {
  const std::string allowed = "https://forms.example";
  // "open" allows one origin and "closed" allows none, so the same Origin can be tried against
  // both.
  RunningServer open(Settings({allowed})), closed(Settings());
  struct Case {
    unsigned short port;
    std::string origin, expected;
  };
  const Case cases[] = {
      {open.Port(), allowed, allowed},
      {open.Port(), "https://other.example", ""},
      {open.Port(), "", ""},
      {closed.Port(), allowed, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.origin + " on " + std::to_string(c.port));
    // An empty origin sends no Origin header at all.
    const std::string header = c.origin.empty() ? "" : "Origin: " + c.origin + "\r\n";
    const HttpAnswer answer = Get(c.port, "/v1/code/1000005", header);
    EXPECT_EQ(answer.status, 200u);
    EXPECT_EQ(answer.Header("access-control-allow-origin"), c.expected);
  }
  // A raw Client is used because Get only sends GET, and the preflight needs OPTIONS with a
  // request-method header.
  Client client(open.Port());
  client.Send("OPTIONS /v1/batch HTTP/1.1\r\nHost: h\r\nOrigin: " + allowed +
              "\r\nAccess-Control-Request-Method: POST\r\n\r\n");
  const HttpAnswer preflight = client.Read();
  EXPECT_EQ(preflight.status, 204u);
  EXPECT_EQ(preflight.Header("access-control-allow-origin"), allowed);
  EXPECT_NE(preflight.Header("access-control-allow-methods").find("POST"), std::string::npos);
}

// A set whose entry file lost part of its last record is no set either.
TEST_F(ServeEndpoints, ADamagedSetIsAnsweredAsNoSet) {
  // Copies every file of the suite's set, then cuts one byte from the end of kKobetu. The last
  // record is left short, and the expected message is what the server reports for damaged data.
  TempDir cut;
  for (const char* name : files::kIndexSet) {
    std::filesystem::copy_file(dir_->File(name), cut.File(name));
  }
  std::filesystem::resize_file(cut.File(files::kKobetu),
                               std::filesystem::file_size(cut.File(files::kKobetu)) - 1);
  ServeSettings s = Settings();
  s.dir = cut.path();
  RunningServer server(s);
  for (const char* target : {"/healthz", "/v1/code/1000005"}) {
    const HttpAnswer answer = Get(server.Port(), target);
    EXPECT_EQ(answer.status, 503u) << target;
    EXPECT_NE(answer.body.find("郵便データファイルが壊れている"), std::string::npos) << answer.body;
  }
}

}  // namespace
}  // namespace pomaret::test
