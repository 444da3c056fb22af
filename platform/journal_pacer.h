#pragma once
// The pace of a replay on the terminal: each replayed key is given when its
// recorded time has come, scaled by the replay's speed, while the player's
// keyboard is watched for the key that stops the replay.

#include <chrono>

#include "platform/journal.h"

namespace zkp {

// The player's side of a paced replay.
class StopKey {
 public:
  virtual ~StopKey() = default;
  // Waits up to `milliseconds` (0 or more) for a key press; true when one
  // came, which is then taken.
  virtual bool pressedWithin(int milliseconds) = 0;
};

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
