#pragma once
// A narrated bout under test: the console on fakes, chosen draw outcomes,
// and a trace of what the bout does in order: its printed rows, its key
// waits ("key"), its draws ("draw N" for drawBelow(N), drawOneTo(N) alike)
// and the clearing of the screen ("clear").

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "show/bout.h"
#include "tests/fakes.h"

namespace zkp::testing {

// A draw outcome as the bout tables name it: drawBelow's value as it is,
// drawOneTo's counted from 1.
constexpr int below(int value) { return value; }
constexpr int oneTo(int value) { return value - 1; }

class BoutRig : public FrameSink {
 public:
  BoutRig() {
    keyboard.type(std::u32string(200, U'x'));
    console.openCard();
  }

  // Narrates `a` against `b` in `matchType`, the draws giving `outcomes`.
  void run(const MatchType& matchType, const std::string& a, const std::string& b,
           const std::vector<int>& outcomes) {
    game.state.bout = {a, b};
    draws.below.assign(outcomes.begin(), outcomes.end());
    runNarratedBout(game, matchType);
    sync();
    EXPECT_TRUE(draws.below.empty()) << draws.below.size() << " outcomes left over";
  }

  // The card file's bytes so far (the card is closed to get them).
  std::string card() {
    console.closeCard();
    return store.bytes;
  }

  int keys() const { return keyboard.taken; }
  std::string screen() const { return screenText(console.screen()); }

  // Adds the rows printed since the last event to the trace.
  void sync() {
    std::vector<std::string> now;
    std::istringstream rows(screen());
    for (std::string row; std::getline(rows, row);) now.push_back(row);
    const bool grew =
        now.size() >= shown_.size() && std::equal(shown_.begin(), shown_.end(), now.begin());
    if (!grew) {
      trace.emplace_back("clear");
      shown_.clear();
    }
    trace.insert(trace.end(), now.begin() + static_cast<long>(shown_.size()), now.end());
    shown_ = now;
  }

  void frame(const Screen& at, FrameReason) override {
    sync();
    trace.emplace_back("key");
    frames.push_back(screenText(at) + "@" + std::to_string(at.row()) + "," +
                     std::to_string(at.col()));
  }

  class TracedDraws : public FakeDraws {
   public:
    explicit TracedDraws(BoutRig& rig) : rig_(rig) {}
    int drawBelow(int n) override {
      rig_.sync();
      rig_.trace.push_back("draw " + std::to_string(n));
      return FakeDraws::drawBelow(n);
    }

   private:
    BoutRig& rig_;
  };

  FakeKeyboard keyboard;
  FakeDisplay display;
  MemoryCardStore store;
  Console console{{keyboard, display, store, this}};
  TracedDraws draws{*this};
  Game game{GameState{}, console, draws};
  std::vector<std::string> trace;
  // The screen at each key wait, its cursor after an "@" as ROW,COL.
  std::vector<std::string> frames;

 private:
  std::vector<std::string> shown_;
};

}  // namespace zkp::testing
