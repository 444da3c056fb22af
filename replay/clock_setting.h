#pragma once
// The value of the --clock option: a fixed time of day to start from and how
// far the clock moves on after every key press, and its text. Kept apart from the clocks so
// that the command line can parse it without the rest of the platform.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/seams.h"

namespace zkp {

struct ScriptClockSetting {
  TimeOfDay start;                  // the first reading
  std::int64_t stepHundredths = 0;  // added after every key press, >= 0

  friend bool operator==(const ScriptClockSetting& a, const ScriptClockSetting& b) {
    return a.start.hours == b.start.hours && a.start.minutes == b.start.minutes &&
           a.start.seconds == b.start.seconds && a.start.hundredths == b.start.hundredths &&
           a.stepHundredths == b.stepHundredths;
  }
};

// Parses `HH:MM:SS.cc` or `HH:MM:SS.cc+STEP`: two digits for each field of a
// 24-hour time (00:00:00.00 to 23:59:59.99), STEP one or more decimal digits.
// Gives nullopt for anything else, including a field out of range, a missing
// or signed STEP and a STEP too large for 64 bits.
std::optional<ScriptClockSetting> parseClockSetting(std::string_view text);

// The setting as --clock takes it, HH:MM:SS.cc+STEP (the step always
// written, 0 included).
std::string clockSettingText(const ScriptClockSetting& setting);

// A time of day as HH:MM:SS.cc, and back (nullopt for anything else).
std::string timeOfDayText(TimeOfDay t);
std::optional<TimeOfDay> parseTimeOfDay(std::string_view text);

}  // namespace zkp
