#pragma once
// The clock behind the generator's reseeds in real play: the local time of
// day. The script clock of --clock is in replay/script_clock.h.

#include "console/seams.h"

namespace zkp {

// The local time of day (the TZ setting applies), to the hundredth. A leap
// second reads as second 59.
class LocalClock : public Clock {
 public:
  LocalClock();
  TimeOfDay now() override;
};

}  // namespace zkp
