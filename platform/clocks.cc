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

ScriptClock::ScriptClock(const ScriptClockSetting& setting)
    : hundredths_(hundredthsOfDay(setting.start)),
      step_(setting.stepHundredths % kHundredthsPerDay) {}

TimeOfDay ScriptClock::now() {
  if (!readingKept_) {
    reading_ = timeOfDayAt(hundredths_);
    readingKept_ = true;
  }
  return reading_;
}

void ScriptClock::advance() {
  // Both are below a day, so one subtraction wraps the sum.
  hundredths_ += step_;
  if (hundredths_ >= kHundredthsPerDay) hundredths_ -= kHundredthsPerDay;
  readingKept_ = false;
}

std::optional<Key> SteppingKeyboard::next() {
  std::optional<Key> key = keys_.next();
  if (key) clock_.advance();
  return key;
}

}  // namespace zkp
