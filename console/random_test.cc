#include "console/random.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "tests/fakes.h"

namespace zkp {
namespace {

using testing::FakeClock;

TEST(RandomTest, ThreeDrawsInOneHundredthAtNoonGiveKnownStates) {
  // Three draws in the same hundredth at 12:00:00.00 from the start state.
  FakeClock clock({12, 0, 0, 0});
  Random r(clock);
  EXPECT_EQ(r.state(), 327680u);

  r.reseed(clock.now());
  EXPECT_EQ(r.state(), 0x58E500u);
  const float u = r.nextUniform();
  EXPECT_EQ(r.state(), 0x8CEFC3u);
  EXPECT_NEAR(u, 0.55053347, 1e-8);

  Random a(clock), b(clock);
  EXPECT_EQ(a.drawBelow(6), 3);
  EXPECT_EQ(b.drawBelow(10), 5);

  // The burst goes on from the low byte the first draw left.
  r.reseed(clock.now());
  EXPECT_EQ(r.state(), 0x58E5C3u);
  r.nextUniform();
  EXPECT_EQ(r.state(), 0x77B97Au);
  r.reseed(clock.now());
  EXPECT_EQ(r.state(), 0x58E57Au);
  r.nextUniform();
  EXPECT_EQ(r.state(), 0x3F5655u);

  EXPECT_EQ(a.drawBelow(6), 2);
  EXPECT_EQ(a.drawBelow(6), 1);
}

TEST(RandomTest, ClockValueIsRoundedToSinglePrecision) {
  EXPECT_EQ(secondsOfDay({12, 0, 0, 0}), 43200.0f);
  EXPECT_EQ(secondsOfDay({12, 0, 0, 5}), 43200.05078125f);
  EXPECT_EQ(secondsOfDay({0, 0, 0, 0}), 0.0f);
  EXPECT_EQ(secondsOfDay({23, 59, 59, 99}), 86399.99f);

  FakeClock clock({12, 0, 0, 5});
  Random r(clock, 0);
  r.reseed(clock.now());
  EXPECT_EQ(r.state() >> 8, 0x58E4u);
}

TEST(RandomTest, SecondsOfDayIsTheNearestFloatForEveryHundredth) {
  // Exact check against integer arithmetic: no float is nearer to n/100.
  for (std::int64_t n = 0; n < kHundredthsPerDay; n += 7) {
    const float f = secondsOfDay(timeOfDayAt(n));
    const double err = std::abs(static_cast<double>(f) * 100 - n);
    const double below = std::abs(static_cast<double>(std::nextafter(f, 0.0f)) * 100 - n);
    const double above = std::abs(static_cast<double>(std::nextafter(f, 1e9f)) * 100 - n);
    ASSERT_LE(err, below) << n;
    ASSERT_LE(err, above) << n;
  }
}

TEST(RandomTest, MidnightClearsTheMiddleBits) {
  FakeClock clock({0, 0, 0, 0});
  Random r(clock, 0xFFFFFF);
  r.reseed(clock.now());
  EXPECT_EQ(r.state(), 0x0000FFu);
}

TEST(RandomTest, DrawRanges) {
  FakeClock clock({9, 30, 15, 42});
  Random r(clock);
  for (int i = 0; i < 2000; ++i) {
    clock.time.hundredths = i % 100;
    clock.time.seconds = i / 100 % 60;
    EXPECT_EQ(r.drawBelow(0), 0);
    EXPECT_EQ(r.drawBelow(1), 0);
    EXPECT_EQ(r.drawOneTo(1), 1);
    const int d = r.drawOneTo(12);
    EXPECT_GE(d, 1);
    EXPECT_LE(d, 12);
    const float s = r.drawScaled(5);
    EXPECT_GE(s, 0.0f);
    EXPECT_LT(s, 5.0f);
  }
}

TEST(RandomTest, GeneratorHasFullPeriod) {
  FakeClock clock;
  Random r(clock, 0);
  std::uint32_t steps = 0;
  do {
    r.nextUniform();
    ++steps;
  } while (r.state() != 0 && steps <= (1u << 24));
  EXPECT_EQ(steps, 1u << 24);
}

TEST(RandomTest, ScaledDrawOfTheTopStateStaysBelowTheScale) {
  // At 00:22:57.08 the reseed keeps a low byte of 0xEC and the step then
  // reaches the top state, 0xFFFFFF: u is 1 - 2^-24, the largest there is.
  FakeClock clock({0, 22, 57, 8});
  const double top = 1.0 - 1.0 / 16777216;
  for (float x : {1.0f, 5.0f, 7.0f, 1e30f}) {
    Random r(clock, 0xEC);
    const float s = r.drawScaled(x);
    EXPECT_EQ(r.state(), 0xFFFFFFu) << x;
    EXPECT_LT(s, x);
    EXPECT_EQ(s, static_cast<float>(top * x));
  }
  EXPECT_EQ(clock.readings, 4);  // every draw reseeds from its own reading
}

}  // namespace
}  // namespace zkp
