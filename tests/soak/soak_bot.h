#pragma once
// The key script of a long career, made by playing it: the game runs
// in-process on the same wiring as script mode (the script clock stepped
// after every key), and a bot reads each frame to choose the next keys. A
// bout takes as many key presses as its draws make it, which only playing
// can tell; replayed by the binary with the same clock, the keys meet the
// same screens one for one.

#include <cstdint>
#include <string>
#include <vector>

#include "replay/clock_setting.h"

namespace zkp::soak {

struct SoakPlan {
  int shows = 100;  // shows to book and run before leaving from the hub
  ScriptClockSetting clock{{12, 0, 0, 0}, 7};
  // Every n-th show (the first among them) is narrated; for the others the
  // bot turns match text off in the options, and on again before the next
  // narrated one. 1 narrates every show.
  int narrateEvery = 1;
};

// The career the bot played. Every show has six matches whose kinds go
// round standard, Cage, Table and Ladder, with wrestlers taken in turn from
// the roster; after every show (and once before the first) the business
// office's money report is looked at.
struct SoakScript {
  std::string keys;                 // the key script: plain characters and line ends
  std::int64_t keyCount = 0;        // key presses in it
  std::int64_t frames = 0;          // frames the run takes, the end frame included
  int shows = 0;                    // shows run
  int narratedShows = 0;            // shows run with match text on
  std::vector<std::int32_t> money;  // what each money report showed, in order
  std::int64_t mostKeyWaits = 0;    // key waits of the show that took the most
  std::string error;                // why the bot stopped early; empty when it did not
};

// Plays the career and gives its script.
SoakScript makeSoakScript(const SoakPlan& plan);

// "--clock" text for the plan's clock, e.g. "12:00:00.00+7".
std::string clockArgument(const ScriptClockSetting& clock);

}  // namespace zkp::soak
