#pragma once
// Seams for the benchmarks that cost nothing of their own: a clock that
// gives one reading, a display and a card file that keep nothing.

#include <cstdint>
#include <span>

#include "console/null_seams.h"
#include "console/seams.h"

namespace zkp::bench {

class FixedClock : public Clock {
 public:
  TimeOfDay now() override { return {12, 0, 0, 0}; }
};

// No keys at all: a console that never reads.
class NoKeys : public Keyboard {
 public:
  Key next() override { return Key::none(); }
  void discardTypeAhead() override {}
};

}  // namespace zkp::bench
