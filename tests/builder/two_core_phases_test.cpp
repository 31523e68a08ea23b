/*
 * Checks RunPhasesOnTwoCores, which runs a list of phases, each an announcement callback and a
 * work function returning an empty string on success or a failure message. Announcements must come
 * in list order up to and including the first phase that fails in that order, only that failure is
 * passed to the callback, and an exception thrown by a work function reaches the caller.
 */
#include "builder/two_core_phases.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace pomaret {
namespace {

TEST(TwoCorePhases, ReportInListOrderUpToTheFirstFailureInThatOrder) {
  // Each case: what each phase's work returns ("" succeeds); the announcements and the failure
  // expected, whichever thread ran what and whenever it finished.
  struct Case {
    std::vector<std::string> outcomes;
    std::string announced;
    std::string failure;
  } cases[] = {
      {{"", "", "", "", "", "", ""}, "0123456", ""},
      {{"", "first", "", "second", ""}, "01", "first"},
      {{"", "", "", "", "", "", "last"}, "0123456", "last"},
      {{"only"}, "0", "only"},
  };
  for (const auto& c : cases) {
    std::string announced;
    std::vector<std::string> failures;
    std::atomic<int> runs[8] = {};
    std::vector<TwoCorePhase> phases;
    for (std::size_t i = 0; i < c.outcomes.size(); ++i) {
      phases.push_back({[&announced, i] { announced += static_cast<char>('0' + i); },
                        [&, i] {
                          ++runs[i];
                          return c.outcomes[i];
                        }});
    }
    const bool ok = RunPhasesOnTwoCores(
        phases, [&](const std::string& message) { failures.push_back(message); });
    EXPECT_EQ(ok, c.failure.empty()) << c.announced;
    EXPECT_EQ(announced, c.announced);
    EXPECT_EQ(failures,
              c.failure.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.failure});
    // Only announced phases are required to have run exactly once; phases after a failure are not
    // checked.
    for (std::size_t i = 0; i < c.announced.size(); ++i) EXPECT_EQ(runs[i], 1) << i;
  }
}

TEST(TwoCorePhases, AnExceptionOfAPhaseIsThrownOnTheCallingThread) {
  std::vector<TwoCorePhase> phases(6, {nullptr, [] { return std::string(); }});
  phases[3].work = []() -> std::string { throw std::length_error("phase"); };
  EXPECT_THROW(RunPhasesOnTwoCores(phases, [](const std::string&) {}), std::length_error);
}

}  // namespace
}  // namespace pomaret
