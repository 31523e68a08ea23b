// pomaret-cli find fed what a careless or hostile caller might: texts of 10 MB, NUL bytes, bytes
// that are no UTF-8, characters code page 932 lacks, codes of nothing but hyphens. It must answer
// (exit 0) or refuse with a clear message and exit 2, and never take long; the times are printed
// for the record, not asserted.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>

#include "cli/cli.h"
#include "support/temp_dir.h"

namespace pomaret::test {
namespace {

// The set is built once, by the real build command from the shipped samples, so the queries run
// against full data.
class HostileInput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    for (const char* name : {"ken_all.csv", "jigyosyo.csv"}) {
      WriteFile(dir_->File(name), ReadFile(std::string(POMARET_SAMPLE_DIR) + "/" + name));
    }
    std::ostringstream out, err;
    ASSERT_EQ(RunPomaretCli({"build", "--dir", dir_->path()}, out, err), 0) << err.str();
  }
  static void TearDownTestSuite() { delete dir_; }
  static TempDir* dir_;
};
TempDir* HostileInput::dir_ = nullptr;

TEST_F(HostileInput, IsAnsweredOrRefusedClearlyAndQuickly) {
  // 10 << 20 is 10,485,760 bytes of 'a'.
  const std::string big(10 << 20, 'a');
  std::string bigKanji;
  while (bigKanji.size() < (10u << 20)) bigKanji += "青森県青森市";
  struct Case {
    const char* what;
    std::vector<std::string> query;
    int exit;
    const char* message;  // part of stderr for a refusal
  } cases[] = {
      {"10 MB --data", {"--data", bigKanji}, 0, nullptr},
      {"10 MB of spaces as --data",
       {"--data", std::string(10 << 20, ' ')},
       2,
       "holds no text to search"},
      {"10 MB of full-width spaces as --code",
       {"--code",
        [] {
          std::string s;
          while (s.size() < (10u << 20)) s += "\u3000";
          return s;
        }()},
       2,
       "takes the digits"},
      {"10 MB --place", {"--place", big}, 0, nullptr},
      {"10 MB --pref, --city, --place", {"--pref", big, "--city", big, "--place", big}, 0, nullptr},
      {"NUL bytes in --data", {"--data", std::string("青森\0県\0", 11)}, 0, nullptr},
      {"only NUL bytes in --code", {"--code", std::string(64, '\0')}, 2, "takes the digits"},
      {"10,000 hyphens as --code", {"--code", std::string(10000, '-')}, 0, nullptr},
      {"10,000 hyphens as --data", {"--data", std::string(10000, '-')}, 0, nullptr},
      {"digits and 10,000 hyphens", {"--code", "030" + std::string(10000, '-')}, 0, nullptr},
      {"invalid UTF-8", {"--data", "\xff\xfe\x81"}, 2, "not valid UTF-8"},
      {"a cut UTF-8 sequence", {"--city", "\xe9\x9d"}, 2, "not valid UTF-8"},
      {"outside code page 932", {"--place", "\U0001F600"}, 2, "code page 932 lacks"},
      {"10 MB outside code page 932",
       {"--pref",
        [] {
          std::string s;
          while (s.size() < (10u << 20)) s += "\u00e9";
          return s;
        }()},
       2,
       "code page 932 lacks"},
      {"--data with --code", {"--data", "a", "--code", "1"}, 2, "go alone"},
      {"a flag twice", {"--pref", "a", "--pref", "b"}, 2, "given twice"},
      {"a flag without value", {"--code"}, 2, "needs a value"},
      {"an unknown flag", {"--zip", "1"}, 2, "unexpected argument"},
      {"a stray argument of 10 MB", {big}, 2, "unexpected argument 'aaaa"},
  };
  for (const Case& c : cases) {
    // --grid-json makes every answered case print an object that starts with {"message": on
    // stdout, which the else branch checks.
    std::vector<std::string> args = {"find", "--dir", dir_->path(), "--grid-json"};
    args.insert(args.end(), c.query.begin(), c.query.end());
    std::ostringstream out, err;
    const auto t0 = std::chrono::steady_clock::now();
    const int code = RunPomaretCli(args, out, err);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%-40s exit %d  %8.1f ms\n", c.what, code, ms);
    EXPECT_EQ(code, c.exit) << c.what << "\n" << err.str().substr(0, 300);
    if (c.message) {
      EXPECT_NE(err.str().find(c.message), std::string::npos) << c.what << ": " << err.str();
      EXPECT_NE(err.str().find("usage:"), std::string::npos) << c.what;
      // A refusal of a 10 MB input must stay under 1000 bytes, so at most a short piece of the
      // argument, such as 'aaaa, may be quoted.
      EXPECT_LT(err.str().size(), 1000u) << c.what << ": the message does not echo the input";
    } else {
      EXPECT_EQ(out.str().substr(0, 12), "{\"message\": ") << c.what;
    }
  }
}

}  // namespace
}  // namespace pomaret::test
