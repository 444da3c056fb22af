#include "platform/clocks.h"

#include <algorithm>
#include <ctime>

namespace zkp {

LocalClock::LocalClock() {
  // localtime_r need not read TZ itself; reading it once here makes every
  // reading follow the TZ the program started with.
  tzset();
}

TimeOfDay LocalClock::now() {
  timespec ts{};
  std::tm local{};
  if (clock_gettime(CLOCK_REALTIME, &ts) != 0 || localtime_r(&ts.tv_sec, &local) == nullptr) {
    return {};  // no clock at all: every reading is midnight
  }
  return {local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
          static_cast<int>(ts.tv_nsec / 10'000'000)};
}

namespace {

// The time of day `hundredths` after midnight, any number of days on.
TimeOfDay timeOfDayAfter(std::int64_t hundredths) {
  const std::int64_t inDay = hundredths % kHundredthsPerDay;
  return timeOfDayAt(inDay < 0 ? inDay + kHundredthsPerDay : inDay);
}

// Adds `b` to the field `a` in a base: gives the carry into the next field.
int addField(int& a, int b, int carry, int base) {
  a += b + carry;
  if (a < base) return 0;
  a -= base;
  return 1;
}

}  // namespace

ScriptClock::ScriptClock(const ScriptClockSetting& setting)
    : reading_(timeOfDayAfter(hundredthsOfDay(setting.start))),
      step_(timeOfDayAfter(setting.stepHundredths)) {}

TimeOfDay ScriptClock::now() { return reading_; }

void ScriptClock::advance() {
  int carry = addField(reading_.hundredths, step_.hundredths, 0, 100);
  carry = addField(reading_.seconds, step_.seconds, carry, 60);
  carry = addField(reading_.minutes, step_.minutes, carry, 60);
  addField(reading_.hours, step_.hours, carry, 24);
}

std::optional<Key> SteppingKeyboard::next() {
  std::optional<Key> key = keys_.next();
  if (key) clock_.advance();
  return key;
}

}  // namespace zkp
