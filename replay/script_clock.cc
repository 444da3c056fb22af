#include "replay/script_clock.h"

namespace zkp {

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

Key SteppingKeyboard::next() {
  const Key key = keys_.next();
  if (!key.isNone()) clock_.advance();
  return key;
}

}  // namespace zkp
