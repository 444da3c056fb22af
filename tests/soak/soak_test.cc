// A short soak in the test suite: a career long enough for money to reach
// its ceiling, replayed by the real binary. Every fifth show is narrated,
// which keeps the run short under the sanitizers; the long soak (make
// soak) narrates them all.

#include <gtest/gtest.h>

#include <string>

#include "tests/soak/soak_bot.h"
#include "tests/soak/soak_run.h"
#include "tests/temp_dir.h"

namespace zkp::soak {
namespace {

// From the start money of 40000000, the top income of 950000 a show
// (1000000 less the show's cost) reaches the ceiling after about 2220 shows.
constexpr int kShows = 2500;
constexpr int kNarrateEvery = 5;

TEST(SoakTest, ALongCareerKeepsMoneyAtItsCeilingAndEndsCleanly) {
  const SoakPlan plan{kShows, {{12, 0, 0, 0}, 7}, kNarrateEvery};
  const SoakScript script = makeSoakScript(plan);
  ASSERT_EQ(script.error, "");
  ASSERT_EQ(script.shows, kShows);
  ASSERT_EQ(script.narratedShows, kShows / kNarrateEvery);

  const testing::TempDir dir;
  ASSERT_NE(dir.path(), "");
  const SoakReport report = runSoak(ZKP_BINARY, script, plan, dir.path());
  ASSERT_EQ(report.problem, "");
  EXPECT_EQ(report.exitStatus, 0);
  EXPECT_EQ(report.frames, script.frames);

  // One report before the first show and one after each; the runner has
  // held each to the bot's and checked that money never fell or wrapped.
  ASSERT_EQ(report.money.size(), static_cast<std::size_t>(kShows + 1));
  EXPECT_EQ(report.money.front(), 40000000);
  EXPECT_GT(report.firstShowAtCeiling, 2000);
  EXPECT_EQ(report.money.back(), kMoneyCeiling);

  // The stack never deepens from show to show.
  ASSERT_GE(report.samples.size(), 10U);
  EXPECT_EQ(growthAfter(report, 1).stackKb, 0);
}

}  // namespace
}  // namespace zkp::soak
