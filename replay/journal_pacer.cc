#include "replay/journal_pacer.h"

#include <algorithm>
#include <cmath>

namespace zkp {
namespace {

// A long gap is waited for in steps, each of which may be stopped.
constexpr double kStepSeconds = 0.5;

}  // namespace

SteadyPacer::SteadyPacer(StopKey& stop, double speed)
    : stop_(stop), pace_{.speed = speed}, start_(std::chrono::steady_clock::now()) {}

bool SteadyPacer::waitUntil(double seconds) {
  // Worked out in seconds as doubles: a slow replay of a long journal would
  // overflow the clock's own ticks.
  for (;;) {
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double asked = stop_.speedAsked(pace_.speed);
    if (asked != pace_.speed) pace_ = pace_.changedAt(now, asked);
    const double left = pace_.wallOf(seconds) - now;
    // A key typed ahead stops the replay even when no time is left to wait.
    const double wait = std::clamp(left, 0.0, kStepSeconds);
    if (stop_.pressedWithin(static_cast<int>(std::ceil(wait * 1000.0)))) return false;
    if (left <= wait) return true;
  }
}

}  // namespace zkp
