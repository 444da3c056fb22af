#pragma once
// Fakes of the console's seams for tests: a keyboard fed from a list, a
// clock that gives set readings, a display and a frame sink that record, and
// an in-memory card file that can be told to fail.

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "career/game.h"
#include "console/console.h"
#include "console/key.h"
#include "console/random.h"
#include "console/seams.h"
#include "tests/frame_text.h"

namespace zkp::testing {

// Keys in the order given; Key::none() once they run out. `typedAhead` counts
// calls of discardTypeAhead, and `ahead` keys are thrown away by it. As
// the console's KeyWaits, it records what each key taken was asked for.
class FakeKeyboard : public Keyboard, public KeyWaits {
 public:
  FakeKeyboard() = default;
  // Every character of `typed` is one key press; '\n' is Enter.
  explicit FakeKeyboard(std::u32string_view typed) { type(typed); }

  void type(std::u32string_view typed);
  void press(Key key) { keys.push_back(key); }

  Key next() override;
  void discardTypeAhead() override;
  void keyWaitBegins(KeyWait wait) override { told = wait; }

  std::deque<Key> keys;
  std::deque<Key> ahead;  // keys typed ahead that a discard throws away
  int discards = 0;
  int taken = 0;
  std::optional<KeyWait> told;                // what the next key is asked for, once told
  std::vector<std::optional<KeyWait>> waits;  // for each key taken, what it was asked for
};

// Gives `time` on every reading, or the readings of `sequence` in turn (the
// last one repeating).
class FakeClock : public Clock {
 public:
  explicit FakeClock(TimeOfDay t = {12, 0, 0, 0}) : time(t) {}
  TimeOfDay now() override;

  TimeOfDay time;
  std::deque<TimeOfDay> sequence;
  int readings = 0;
};

class FakeDisplay : public Display {
 public:
  void present(const Screen&) override { ++presents; }
  void bell() override { ++bells; }
  int presents = 0;
  int bells = 0;
};

class FakeFrames : public FrameSink {
 public:
  void frame(const Screen& screen, FrameReason reason) override;
  std::vector<Frame> frames;
};

// The card file in memory. `failOn` makes the named call (and every later
// one of it) fail with `fault`; `calls` keeps every call with its place.
class MemoryCardStore : public CardStore {
 public:
  enum class Call { Open, Truncate, Write, Close };

  CardFault open(CardPlace place) override;
  CardFault truncate(CardPlace place) override;
  CardFault write(CardPlace place, std::span<const std::uint8_t> data) override;
  CardFault close(CardPlace place) override;

  std::vector<std::pair<Call, CardPlace>> calls;

  std::string bytes;  // the file's content
  bool isOpen = false;
  bool exists = false;
  int writes = 0;  // blocks written
  std::optional<Call> failOn;
  CardFault fault = CardFault::DiskFull;

 private:
  CardFault failing(Call call) const;
};

// Draws that give chosen outcomes: each drawBelow(n) takes the next value
// of `below` (which must be under n), each drawScaled(x) the next fraction
// of `scaled` times x. `calls` records every draw as "below N" / "scaled X".
class FakeDraws : public Random {
 public:
  FakeDraws() : Random(clock_) {}
  int drawBelow(int n) override;
  float drawScaled(float x) override;
  // Queues outcomes of drawOneTo (1-based): pushes value - 1.
  void oneTo(std::initializer_list<int> values);

  std::deque<int> below;
  std::deque<float> scaled;
  std::vector<std::string> calls;

 private:
  FakeClock clock_;
};

// A console wired to fakes, for tests of screens.
struct FakeConsole {
  FakeKeyboard keyboard;
  FakeDisplay display;
  MemoryCardStore card;
  FakeFrames frames;
  Console console{{keyboard, display, card, &frames, &keyboard}};

  // The screen's rows 1 to 24 as text, trailing empty rows dropped, joined
  // with '\n'.
  std::string text() const;
};

// A game on fakes: keys typed into `io.keyboard`, chosen draws in `draws`.
struct FakeGame {
  FakeConsole io;
  FakeDraws draws;
  Game game{GameState{}, io.console, draws};
  GameState& state() { return game.state; }
};

// A screen's rows 1 to 24, trailing blank rows dropped, one '\n' after each.
std::string screenText(const Screen& screen);
// The same for a recorded frame.
std::string frameText(const Frame& frame);

}  // namespace zkp::testing
