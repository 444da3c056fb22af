#include "replay/clock_setting.h"

#include <charconv>
#include <cstdio>

namespace zkp {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads exactly two digits at `pos` into `out` when they are at most `max`.
bool twoDigits(std::string_view text, std::size_t pos, int max, int& out) {
  if (pos + 2 > text.size() || !isDigit(text[pos]) || !isDigit(text[pos + 1])) {
    return false;
  }
  out = (text[pos] - '0') * 10 + (text[pos + 1] - '0');
  return out <= max;
}

// A whole number of one or more digits and nothing else; no sign, since
// from_chars would otherwise take a leading minus.
bool wholeNumber(std::string_view text, std::int64_t& out) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!isDigit(c)) return false;
  }
  const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), out);
  return err == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<ScriptClockSetting> parseClockSetting(std::string_view text) {
  // HH:MM:SS.cc is 11 characters; the separators sit at fixed places.
  constexpr std::size_t kTimeLength = 11;
  if (text.size() < kTimeLength || text[2] != ':' || text[5] != ':' || text[8] != '.') {
    return std::nullopt;
  }
  ScriptClockSetting s;
  if (!twoDigits(text, 0, 23, s.start.hours) || !twoDigits(text, 3, 59, s.start.minutes) ||
      !twoDigits(text, 6, 59, s.start.seconds) || !twoDigits(text, 9, 99, s.start.hundredths)) {
    return std::nullopt;
  }
  const std::string_view rest = text.substr(kTimeLength);
  if (rest.empty()) return s;
  if (rest.front() != '+' || !wholeNumber(rest.substr(1), s.stepHundredths)) {
    return std::nullopt;
  }
  return s;
}

std::string clockSettingText(const ScriptClockSetting& setting) {
  return timeOfDayText(setting.start) + "+" + std::to_string(setting.stepHundredths);
}

std::string timeOfDayText(TimeOfDay t) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", t.hours, t.minutes, t.seconds,
                t.hundredths);
  return text;
}

std::optional<TimeOfDay> parseTimeOfDay(std::string_view text) {
  // The --clock value without its step.
  if (text.find('+') != std::string_view::npos) return std::nullopt;
  const std::optional<ScriptClockSetting> setting = parseClockSetting(text);
  if (!setting) return std::nullopt;
  return setting->start;
}

}  // namespace zkp
