/*
 * Checks the simulation from its parts up to whole runs: percentiles, shard ranges, career clocks,
 * strategies, threads and shards, the text summary and the JSON. The helpers build settings with a
 * fixed seed and run them without a stop, so that two runs can be compared for exact equality.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "sim/career.h"
#include "sim/figures.h"
#include "sim/json.h"
#include "sim/run.h"
#include "sim/strategies.h"

namespace zkp::sim {
namespace {

// An unknown name makes value() throw, which fails the test instead of playing some other
// strategy.
int strategy(std::string_view name) { return strategyIndex(name).value(); }

Settings settings(const std::vector<std::string_view>& names, std::int64_t careers, int threads) {
  Settings s;
  for (auto n : names) s.strategies.push_back(strategy(n));
  s.careers = careers;
  s.threads = threads;
  s.seed = 42;
  return s;
}

Outcome run(const Settings& s) {
  const std::atomic<bool> stop{false};
  return simulate(s, stop, {});
}

TEST(Histogram, NearestRankPercentiles) {
  Histogram<int> h;
  for (int v : {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}) h.add(v);
  // With ten values the rank is p/10 rounded up: P25 is rank 2.5, so the third value, 30, and P95
  // is rank 9.5, so the tenth, 100.
  struct Case {
    int p, want;
  } cases[] = {{5, 10}, {25, 30}, {50, 50}, {75, 80}, {95, 100}};
  for (const Case& c : cases) EXPECT_EQ(h.percentile(c.p), c.want) << "P" << c.p;
  Histogram<int> one;
  one.add(7, 3);
  EXPECT_EQ(one.percentile(5), 7);
  EXPECT_EQ(one.percentile(95), 7);
}

TEST(Shards, CoverEveryCareerOnce) {
  for (std::int64_t careers : {1, 7, 1000}) {
    for (int shards : {1, 3, 4, 9}) {
      std::int64_t next = 1;
      for (int i = 1; i <= shards; ++i) {
        Settings s;
        s.careers = careers;
        s.shard = i;
        s.shards = shards;
        const CareerRange r = shardRange(s);
        // Holds for empty shards too: 1 career in 9 shards gives 1 to 0 for the first shard, which
        // leaves `next` at 1.
        EXPECT_EQ(r.first, next) << careers << " careers, shard " << i << "/" << shards;
        next = r.last + 1;
      }
      EXPECT_EQ(next, careers + 1) << careers << " careers in " << shards << " shards";
    }
  }
}

TEST(CareerClock, FollowsFromSeedAndCareerAlone) {
  EXPECT_EQ(careerClock(5, 3), careerClock(5, 3));
  EXPECT_FALSE(careerClock(5, 3) == careerClock(5, 4));
  EXPECT_FALSE(careerClock(5, 3) == careerClock(6, 3));
}

// Every strategy plays a whole year with the bot in step with the screens.
TEST(Strategies, PlayAYearInStep) {
  for (const StrategyInfo& info : strategies()) {
    for (std::int64_t k : {1, 2}) {
      const CareerResult c = playCareer(strategy(info.name), k, 1, 9);
      EXPECT_EQ(c.error, "") << info.name;
      // A career that ends early has fewer shows, so the full year's 108 are asked of those still
      // in the game.
      if (c.end == Standing::InGame) {
        EXPECT_EQ(c.shows, 108) << info.name;
        ASSERT_EQ(c.years.size(), 1U) << info.name;
      }
      EXPECT_EQ(c.points.size(), static_cast<std::size_t>(c.shows)) << info.name;
    }
  }
}

// What each strategy does shows in the figures: the free campaign lifts
// popularity over never buying one, and the dear ones cost money.
TEST(Strategies, CampaignsShowInTheFigures) {
  // The three careers share number and seed, so that the strategy is what differs between them.
  const CareerResult stars = playCareer(strategy("stars"), 1, 1, 3);
  const CareerResult frugal = playCareer(strategy("frugal"), 1, 1, 3);
  const CareerResult campaigns = playCareer(strategy("campaigns"), 1, 1, 3);
  ASSERT_EQ(stars.years.size(), 1U);
  ASSERT_EQ(frugal.years.size(), 1U);
  ASSERT_EQ(campaigns.years.size(), 1U);
  EXPECT_GT(stars.years[0].popularity, frugal.years[0].popularity);
  // The free campaign must leave the money exactly as it is without one.
  EXPECT_EQ(stars.years[0].money, frugal.years[0].money);
  EXPECT_LT(campaigns.years[0].money, stars.years[0].money - 50 * 1000000);
}

TEST(Simulate, SameFiguresWhateverTheThreads) {
  // 9 careers make three batches a strategy, six in all, so that three threads have work to share.
  const Settings one = settings({"random", "stars"}, 9, 1);
  Settings three = one;
  three.threads = 3;
  const Outcome a = run(one);
  const Outcome b = run(three);
  EXPECT_FALSE(a.partial);
  EXPECT_EQ(a.figures.strategies[0].careers, 9);
  EXPECT_TRUE(a.figures == b.figures);
  // The summary may not mention the thread count, or these two texts would differ.
  EXPECT_EQ(summaryText(one, a), summaryText(three, b));
}

TEST(Simulate, ShardsJoinIntoTheWholeRun) {
  const Settings whole = settings({"random"}, 7, 2);
  const Outcome all = run(whole);
  // Sized for one strategy and one year, as the run is; the shards hold 2, 2 and 3 careers.
  Figures joined(1, 1);
  for (int i = 1; i <= 3; ++i) {
    Settings part = whole;
    part.shard = i;
    part.shards = 3;
    joined.join(run(part).figures);
  }
  EXPECT_TRUE(joined == all.figures);
}

TEST(Simulate, StopGivesAPartialRun) {
  const Settings s = settings({"stars"}, 50, 1);
  // Set before the run starts, so the worker leaves before taking a batch and none of the 50
  // careers is played.
  const std::atomic<bool> stop{true};
  const Outcome o = simulate(s, stop, {});
  EXPECT_TRUE(o.partial);
  EXPECT_EQ(o.figures.strategies[0].careers, 0);
  EXPECT_NE(summaryText(s, o).find("PARTIAL"), std::string::npos);
}

TEST(Summary, FitsEightyColumns) {
  const Settings s = settings({"random", "stars-narrated", "campaigns"}, 3, 2);
  std::istringstream text(summaryText(s, run(s)));
  int lines = 0;
  for (std::string line; std::getline(text, line); ++lines) {
    EXPECT_LE(line.size(), 80U) << line;
  }
  // Keeps an empty or cut-off summary from passing the width check above.
  EXPECT_GT(lines, 20);
}

}  // namespace
}  // namespace zkp::sim

namespace zkp::sim {
namespace {

TEST(Json, ReadsBackTheFiguresItWrote) {
  const Settings s = settings({"random", "campaigns"}, 5, 2);
  const Outcome o = run(s);
  const std::string json = figuresJson(s, o, "9.9");
  auto read = readFiguresJson(json);
  ASSERT_TRUE(std::holds_alternative<ReadRun>(read)) << std::get<std::string>(read);
  const ReadRun& r = std::get<ReadRun>(read);
  EXPECT_EQ(r.version, "9.9");
  Settings back = s;
  // The thread count is not carried by the JSON, so the expected settings take the reader's 1 in
  // place of 2.
  back.threads = 1;
  EXPECT_TRUE(r.settings == back);
  EXPECT_TRUE(r.outcome.figures == o.figures);
  // Writing the run again must give the same text, which also covers what the comparisons above
  // leave out, such as `partial`.
  EXPECT_EQ(figuresJson(r.settings, r.outcome, "9.9"), json);
}

TEST(Json, RefusesWhatItDidNotWrite) {
  const Settings s = settings({"stars"}, 2, 1);
  const std::string json = figuresJson(s, run(s), "1");
  // Each case breaks one thing in a text that is otherwise valid or nearly so. If the writer's
  // spacing or key names change, find() gives npos and replace() throws, so a case cannot quietly
  // turn into the unchanged text. The last one renames the array to "x" to keep the JSON well
  // formed while "values" becomes a number.
  const std::string cases[] = {
      "",
      "[]",
      "{\"format\": \"zkp-almanac 1\"}",
      json.substr(0, json.size() / 2),
      std::string(json).replace(json.find("\"count\": 2"), 10, "\"count\": 3"),
      std::string(json).replace(json.find("\"stars\""), 7, "\"comets\""),
      // each value of the kind it is read as
      std::string(json).replace(json.find("\"careers\": 2"), 12, "\"careers\": 2.5"),
      std::string(json).replace(json.find("\"faults\": 0"), 11, "\"faults\": \"0\""),
      std::string(json).replace(json.find("\"partial\": false"), 16, "\"partial\": 0"),
      std::string(json).replace(json.find("\"shard\": 1"), 10, "\"shard\": -1"),
      std::string(json).replace(json.find("\"values\": ["), 11, "\"values\": 7, \"x\": ["),
  };
  for (const std::string& text : cases) {
    EXPECT_TRUE(std::holds_alternative<std::string>(readFiguresJson(text))) << text.substr(0, 80);
  }
}

}  // namespace
}  // namespace zkp::sim
