#pragma once
// A recording of what the terminal shows, as an asciinema cast (version 2):
// a JSON header line, then one line `[time, "o", "data"]` for each change of
// the screen, the data being the terminal output that makes the change. It
// is made from the console's screens, so it is the same with a real
// terminal or none.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "console/seams.h"

namespace zkp {

// The time of each output, in seconds since the recording began.
class CastTime {
 public:
  virtual ~CastTime() = default;
  virtual double seconds() = 0;
};

// Time as it passes (a live game).
class SteadyCastTime : public CastTime {
 public:
  SteadyCastTime();
  double seconds() override;

 private:
  std::chrono::steady_clock::time_point start_;
};

// The terminal output that changes what `before` shows into `after`, for
// an 80x24 terminal: a cursor move and the changed part of each row that
// changed, then the cursor put where `after` has it. With no `before`, the
// output clears the terminal first. A cell that does not take exactly one
// column shows as '?', as on the real terminal. Empty when nothing changed.
std::string screenChanges(const Screen* before, const Screen& after);

// The cast's header line (with its line end); `timestamp` is the start of
// the recording in seconds since 1970.
std::string castHeaderLine(std::int64_t timestamp);
// One output event's line (with its line end).
std::string castEventLine(double seconds, std::string_view output);

// The time now, in seconds since 1970, for the header.
std::int64_t castTimestampNow();

// Passes everything on to another display and writes each change of the
// screen, and each bell, to a cast file, one flushed line at a time.
class CastDisplay : public Display {
 public:
  // `out` stays open and stays the caller's. The header is written with
  // the first output, so that a run that shows nothing writes nothing.
  CastDisplay(Display& inner, std::FILE* out, CastTime& time, std::int64_t timestamp)
      : inner_(inner), out_(out), time_(time), timestamp_(timestamp) {}

  void present(const Screen& screen) override;
  void bell() override;

  // False once a write has failed; nothing more is written then.
  bool ok() const { return ok_; }

 private:
  void write(std::string_view output);

  Display& inner_;
  std::FILE* out_;
  CastTime& time_;
  std::int64_t timestamp_;
  std::optional<Screen> shown_;  // what the cast shows so far
  bool headerWritten_ = false;
  bool ok_ = true;
};

}  // namespace zkp
