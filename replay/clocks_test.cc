/*
 * Tests the clocks a game can be given and the keyboard that drives one of them. A ScriptClock
 * moves only when advanced, so its readings are checked exactly, by hand-worked times and against
 * plain arithmetic in hundredths of a day. SteppingKeyboard is checked for when it advances that
 * clock. LocalClock reads real time, so it is held between two readings of the system clock in a
 * fixed time zone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <tuple>

#include "platform/local_clock.h"
#include "replay/key_script.h"
#include "replay/script_clock.h"
#include "tests/fakes.h"

namespace zkp {
namespace {

std::tuple<int, int, int, int> fieldsOf(TimeOfDay t) {
  return {t.hours, t.minutes, t.seconds, t.hundredths};
}

// A macro rather than a function, so that a failure is reported at the line of the test that used
// it.
#define EXPECT_TIME(actual, h, m, s, c) EXPECT_EQ(fieldsOf(actual), std::make_tuple(h, m, s, c))

TEST(ScriptClockTest, ReadsTheSameUntilAdvancedAndCarriesIntoEachField) {
  // 59.50 s and 0.75 s make 60.25 s, which carries through seconds and minutes into the hour:
  // 11:00:00.25.
  ScriptClock clock({{10, 59, 59, 50}, 75});
  EXPECT_TIME(clock.now(), 10, 59, 59, 50);
  EXPECT_TIME(clock.now(), 10, 59, 59, 50);
  clock.advance();
  EXPECT_TIME(clock.now(), 11, 0, 0, 25);
  clock.advance();
  EXPECT_TIME(clock.now(), 11, 0, 1, 0);
}

TEST(ScriptClockTest, WrapsAtMidnight) {
  ScriptClock clock({{23, 59, 59, 98}, 1});
  clock.advance();
  EXPECT_TIME(clock.now(), 23, 59, 59, 99);
  clock.advance();
  EXPECT_TIME(clock.now(), 0, 0, 0, 0);
}

TEST(ScriptClockTest, AStepOfZeroStaysAndALongStepWrapsWholeDays) {
  ScriptClock still({{12, 0, 0, 0}, 0});
  still.advance();
  EXPECT_TIME(still.now(), 12, 0, 0, 0);

  // The three whole days drop out and 150 hundredths, 1.5 seconds, are left.
  ScriptClock longStep({{12, 0, 0, 0}, 3 * kHundredthsPerDay + 150});
  longStep.advance();
  EXPECT_TIME(longStep.now(), 12, 0, 1, 50);

  // The largest step there is must not overflow on the way.
  const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
  ScriptClock hugeStep({{23, 59, 59, 99}, huge});
  hugeStep.advance();
  // 8639999 is 23:59:59.99 in hundredths. The step is reduced to less than a day before the two
  // are added, because the plain sum would overflow here too.
  EXPECT_EQ(hundredthsOfDay(hugeStep.now()),
            (8639999 + huge % kHundredthsPerDay) % kHundredthsPerDay);
}

// Step by step against the sum in hundredths, for steps that carry into
// each field and starts on either side of midnight.
TEST(ScriptClockTest, EveryStepIsTheSumInHundredthsWrappedAtMidnight) {
  // 99 and 100 lie on either side of a second, 5999 and 6000 of a minute; 359999 is one short of
  // an hour. A day less one hundredth moves the time of day back by one hundredth at each step.
  const std::int64_t steps[] = {1, 37, 99, 100, 5999, 6000, 359999, kHundredthsPerDay - 1};
  const TimeOfDay starts[] = {{0, 0, 0, 0}, {23, 59, 59, 99}, {12, 34, 56, 78}};
  for (const std::int64_t step : steps) {
    for (const TimeOfDay start : starts) {
      SCOPED_TRACE(std::to_string(step) + " from " + std::to_string(hundredthsOfDay(start)));
      ScriptClock clock({start, step});
      std::int64_t expected = hundredthsOfDay(start);
      for (int k = 0; k < 500; ++k) {
        clock.advance();
        expected = (expected + step) % kHundredthsPerDay;
        const TimeOfDay t = clock.now();
        ASSERT_EQ(hundredthsOfDay(t), expected) << "after " << k + 1 << " steps";
        // The sum alone would not show a field that failed to carry: 60 seconds and 1 minute are
        // the same number of hundredths.
        ASSERT_TRUE(t.hours < 24 && t.minutes < 60 && t.seconds < 60 && t.hundredths < 100);
      }
    }
  }
}

TEST(SteppingKeyboardTest, MovesTheClockOnAfterEveryKeyButNotAtTheEnd) {
  ScriptClock clock({{12, 0, 0, 0}, 10});
  ScriptKeyboard keys({Key::character('a'), Key::named(KeyName::Enter)});
  SteppingKeyboard keyboard(keys, clock);
  EXPECT_TIME(clock.now(), 12, 0, 0, 0);
  EXPECT_EQ(keyboard.next(), Key::character('a'));
  EXPECT_TIME(clock.now(), 12, 0, 0, 10);
  EXPECT_EQ(keyboard.next(), Key::named(KeyName::Enter));
  EXPECT_TIME(clock.now(), 12, 0, 0, 20);
  // The script has run out: Key::none() is no key press, so the clock must stay.
  EXPECT_EQ(keyboard.next(), Key::none());
  EXPECT_TIME(clock.now(), 12, 0, 0, 20);
}

TEST(SteppingKeyboardTest, PassesTheDiscardOnWithoutMovingTheClock) {
  ScriptClock clock({{12, 0, 0, 0}, 10});
  testing::FakeKeyboard keys;
  keys.ahead.push_back(Key::character('x'));
  SteppingKeyboard keyboard(keys, clock);
  keyboard.discardTypeAhead();
  EXPECT_EQ(keys.discards, 1);
  EXPECT_TRUE(keys.ahead.empty());
  EXPECT_TIME(clock.now(), 12, 0, 0, 0);
}

// Sets TZ for one test and puts the old value back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    // The value is copied into a string because setenv may invalidate the pointer that getenv
    // gave.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    // A TZ that was not set is removed again, since an empty TZ would not mean the same as none.
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

std::int64_t realTimeHundredths() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  // Ten million nanoseconds are one hundredth; the division drops the rest.
  return ts.tv_sec * std::int64_t{100} + ts.tv_nsec / 10'000'000;
}

TEST(LocalClockTest, GivesTheLocalTimeOfDay) {
  // Five and a half hours east of UTC: a reading in UTC, or one that drops
  // the half hour, falls outside the window.
  ScopedTimeZone zone("ZKP-05:30");
  // A POSIX zone east of UTC is written with a minus, so the offset is added here: 19800 seconds,
  // or 1980000 hundredths.
  constexpr std::int64_t kOffset = std::int64_t{5 * 3600 + 30 * 60} * 100;
  LocalClock clock;
  for (int attempt = 0; attempt < 3; ++attempt) {
    // The clock's reading must fall between two readings taken around it. Both bounds are
    // inclusive, as all three may land in the same hundredth.
    const std::int64_t before = (realTimeHundredths() + kOffset) % kHundredthsPerDay;
    const TimeOfDay t = clock.now();
    const std::int64_t after = (realTimeHundredths() + kOffset) % kHundredthsPerDay;
    if (after < before) continue;  // midnight passed in between
    EXPECT_GE(t.hundredths, 0);
    EXPECT_LE(t.hundredths, 99);
    EXPECT_GE(hundredthsOfDay(t), before);
    EXPECT_LE(hundredthsOfDay(t), after);
    return;
  }
  FAIL() << "midnight passed three times";
}

}  // namespace
}  // namespace zkp
