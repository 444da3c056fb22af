#pragma once
// Replays a soak script with the real binary in script mode and watches it:
// the frames it writes are read as they come, every money report is held to
// what the bot saw, and the process's resident memory and stack are read
// from /proc while it runs.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/soak/soak_bot.h"

namespace zkp::soak {

// The money a career settles at: income stops at the 32-bit limit, and the
// show's cost comes off after it.
inline constexpr std::int32_t kMoneyCeiling = 2147483647 - 50000;

struct MemorySample {
  int show = 0;         // shows run when the sample was taken
  long residentKb = 0;  // VmRSS
  long stackKb = 0;     // VmStk
};

struct SoakReport {
  int exitStatus = -1;              // the exit status, or 128 + the signal
  std::int64_t frames = 0;          // frames read
  std::vector<std::int32_t> money;  // the money reports read, in order
  int firstShowAtCeiling = -1;      // the first show after which money was at the ceiling
  std::vector<MemorySample> samples;
  long peakResidentKb = 0;  // the child's ru_maxrss
  double userSeconds = 0;
  double systemSeconds = 0;
  double wallSeconds = 0;
  std::string problem;  // the first fault found; empty when the run was sound
};

// Runs `binary` on the script in `dir` (an empty directory: the card file
// and the script go there) and checks the run against what the bot played.
SoakReport runSoak(const std::string& binary, const SoakScript& script, const SoakPlan& plan,
                   const std::string& dir);

// How far resident memory and the stack grew, in kB, beyond what the first
// sample at or after `fromShow` shows found.
struct Growth {
  long residentKb = 0;
  long stackKb = 0;
};
Growth growthAfter(const SoakReport& report, int fromShow);

}  // namespace zkp::soak
