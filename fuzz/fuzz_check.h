#pragma once
// What the fuzz targets share: a check that stops the run with a message
// (libFuzzer keeps the input that made it fail), and a display and frames
// that check the cursor every time the console shows the screen.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "console/screen.h"
#include "console/seams.h"

namespace zkp::fuzz {

// Stops the run: libFuzzer reports the abort and saves the input.
[[noreturn]] inline void fail(std::string_view what) {
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

inline void check(bool holds, std::string_view what) {
  if (!holds) fail(what);
}

// The cursor stays on the output area: row 1 to 24, column 1 to 81.
inline void checkCursor(const Screen& screen) {
  check(screen.row() >= 1 && screen.row() <= Screen::kOutputRows, "cursor row off the screen");
  check(screen.col() >= 1 && screen.col() <= Screen::kWidth + 1, "cursor column off the screen");
}

// A display that checks the cursor at every present and counts the bells.
class CheckingDisplay : public Display {
 public:
  void present(const Screen& screen) override { checkCursor(screen); }
  void bell() override { ++bells; }
  int bells = 0;
};

// Frames that check the cursor at every frame and keep the last reason.
class CheckingFrames : public FrameSink {
 public:
  void frame(const Screen& screen, FrameReason r) override {
    checkCursor(screen);
    reason = r;
    ++count;
  }
  FrameReason reason = FrameReason::Key;
  int count = 0;
};

}  // namespace zkp::fuzz
