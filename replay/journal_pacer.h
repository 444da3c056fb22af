#pragma once
// The pace of a replay on the terminal: each replayed key is given when its
// recorded time has come, scaled by the replay's speed, while the player's
// keyboard is watched for the key that stops the replay.

#include <chrono>

#include "console/seams.h"
#include "replay/journal.h"

namespace zkp {

class SteadyPacer : public Pacer {
 public:
  // `speed` > 0: 2 plays twice as fast as recorded. The replay's time
  // starts now.
  SteadyPacer(StopKey& stop, double speed);

  bool waitUntil(double seconds) override;

 private:
  StopKey& stop_;
  double speed_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace zkp
