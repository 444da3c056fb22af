// A replay's pace, and a speed asked for as it plays.

#include "replay/journal_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace zkp {
namespace {

TEST(PacePointTest, ANewSpeedGoesOnFromThePlaceReached) {
  const PacePoint start{.speed = 2};
  EXPECT_DOUBLE_EQ(start.wallOf(10), 5);
  // Three seconds in, at twice the pace, six of the journal's are played;
  // the four left at half the pace take eight.
  const PacePoint slower = start.changedAt(3, 0.5);
  EXPECT_DOUBLE_EQ(slower.recorded, 6);
  EXPECT_DOUBLE_EQ(slower.wallOf(10), 11);
  EXPECT_DOUBLE_EQ(slower.changedAt(11, 4).wallOf(18), 13);
  // A time already passed comes at once: it lies before the change.
  EXPECT_LT(slower.wallOf(5), 3);
}

// A watcher who never presses a key, and asks for `later` after the first
// wait; each wait asked of them is kept, none is slept, so that the clock
// hardly moves.
class AskingWatcher : public StopKey {
 public:
  explicit AskingWatcher(double later) : later_(later) {}
  bool pressedWithin(int milliseconds) override {
    waits.push_back(milliseconds);
    return false;
  }
  double speedAsked(double current) override { return waits.empty() ? current : later_; }

  std::vector<int> waits;

 private:
  double later_;
};

TEST(SteadyPacerTest, TheSpeedAskedGovernsTheWaitsLeft) {
  struct Case {
    double later;
    std::vector<int> waits;  // in whole milliseconds, for an event 10 s in at speed 1
  };
  // Speeds that leave no more than one step, since no time passes here.
  const Case cases[] = {
      {100, {500, 100}},  // 10 s of the journal in 0.1 s
      {40, {500, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.later);
    AskingWatcher watcher(c.later);
    SteadyPacer pacer(watcher, 1);
    EXPECT_TRUE(pacer.waitUntil(10));
    ASSERT_EQ(watcher.waits.size(), c.waits.size());
    // The clock runs on meanwhile, so a wait may be a little shorter.
    for (std::size_t i = 0; i < c.waits.size(); ++i) {
      EXPECT_LE(watcher.waits[i], c.waits[i]);
      EXPECT_GE(watcher.waits[i], c.waits[i] - 5);
    }
  }
}

}  // namespace
}  // namespace zkp
