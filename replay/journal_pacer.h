#pragma once
// The pace of a replay on the terminal: each replayed key is given when its
// recorded time has come, scaled by the replay's speed, while the player's
// keyboard is watched for the key that stops the replay. The watcher may ask
// for another speed as it plays (the page's speed box).

#include <chrono>

#include "console/seams.h"
#include "replay/journal.h"

namespace zkp {

// Where a replay stands: `recorded` seconds of the journal reached `wall`
// seconds after it began, and played on at `speed`.
struct PacePoint {
  double wall = 0;
  double recorded = 0;
  double speed = 1;

  // The wall time at which the journal's time `seconds` comes.
  double wallOf(double seconds) const { return wall + (seconds - recorded) / speed; }
  // The same replay played on at `newSpeed` from wall time `now`: the
  // journal's time reached so far is kept.
  PacePoint changedAt(double now, double newSpeed) const {
    return {now, recorded + (now - wall) * speed, newSpeed};
  }
};

class SteadyPacer : public Pacer {
 public:
  // `speed` > 0: 2 plays twice as fast as recorded. The replay's time
  // starts now.
  SteadyPacer(StopKey& stop, double speed);

  bool waitUntil(double seconds) override;

 private:
  StopKey& stop_;
  PacePoint pace_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace zkp
