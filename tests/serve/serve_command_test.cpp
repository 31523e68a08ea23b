// The serve command's arguments: what they set, and each kind of mistake as a usage error.
#include "serve/serve_command.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pomaret {
namespace {

TEST(ServeArguments, SetWhatTheyName) {
  std::string problem;
  const auto s = ParseServeArguments(
      {"--dir", "/srv/p", "--listen", "[::1]:9000", "--allow-origin", "https://a.example",
       "--allow-origin", "https://b.example", "--max-body-bytes", "2048", "--request-timeout", "3",
       "--max-buffered-bytes", "2097152"},
      problem);
  ASSERT_TRUE(s) << problem;
  EXPECT_EQ(s->dir, "/srv/p");
  EXPECT_EQ(s->address, "::1");
  EXPECT_EQ(s->port, 9000);
  EXPECT_EQ(s->allowOrigins, (std::vector<std::string>{"https://a.example", "https://b.example"}));
  EXPECT_EQ(s->limits.maxBodyBytes, 2048u);
  EXPECT_EQ(s->limits.requestTimeout, std::chrono::seconds(3));
  EXPECT_EQ(s->limits.maxBufferedBytes, 2097152u);
  const auto defaults = ParseServeArguments({}, problem);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->address, "127.0.0.1");
  EXPECT_EQ(defaults->port, 8080);
  EXPECT_TRUE(defaults->allowOrigins.empty());
}

TEST(ServeArguments, MistakesAreUsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus", "1"},
      {"--dir"},
      {"--listen", "8080"},
      {"--listen", "127.0.0.1:70000"},
      {"--listen", "host:http"},
      {"--allow-origin", "*"},
      // What sandboxed frames and local files send: allowing it lets any of them read. The
      // folder would stop a server that took it anyway.
      {"--allow-origin", "null", "--dir", "/nonexistent/folder"},
      {"--max-connections", "0"},
      {"--max-header-bytes", "12k"},
      {"--request-timeout", "-1"},
      {"--max-buffered-bytes", "1000"},
      {"stray"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    std::string problem;
    EXPECT_FALSE(ParseServeArguments(args, problem));
    EXPECT_FALSE(problem.empty());
    std::ostringstream out, err;
    EXPECT_EQ(RunServeCommand(args, out, err), 2);
    EXPECT_NE(err.str().find("usage: pomaret-cli serve"), std::string::npos);
  }
  std::ostringstream out, err;
  EXPECT_EQ(RunServeCommand({"--dir", "/nonexistent/folder"}, out, err), 1);
  EXPECT_EQ(RunServeCommand({"--listen", "not-an-address:1"}, out, err), 1);
}

}  // namespace
}  // namespace pomaret
