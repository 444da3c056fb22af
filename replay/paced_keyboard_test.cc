#include "replay/paced_keyboard.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "console/console.h"
#include "tests/fakes.h"

namespace zkp {
namespace {

constexpr int kPace = 250;
const Key kX = Key::character(U'x');

// The player's keyboard: `keys` are what they type, each given at once to
// a wait without a limit; a wait with one gives the next of `within` (a
// key in time, the time run out, or the input's end) and records its limit.
class FakeTimedKeyboard : public TimedKeyboard {
 public:
  Key next() override {
    calls.emplace_back("next");
    if (keys.empty()) return Key::none();
    const Key key = keys.front();
    keys.pop_front();
    return key;
  }
  Wait nextWithin(int milliseconds) override {
    calls.push_back("within " + std::to_string(milliseconds));
    if (within.empty()) return {};
    const Wait wait = within.front();
    within.pop_front();
    return wait;
  }
  void discardTypeAhead() override { calls.emplace_back("discard"); }

  std::deque<Key> keys;
  std::deque<Wait> within;
  std::vector<std::string> calls;
};

struct PaceCase {
  const char* what;
  std::optional<KeyWait> told;                // nullopt: nothing told
  std::optional<TimedKeyboard::Wait> within;  // what a wait with a limit meets
  std::vector<std::string> calls;
  Key given;
};

TEST(PacedKeyboardTest, PressesEnterOnlyAtABoutsWaitWhenNoKeyCameInTime) {
  const PaceCase cases[] = {
      {"a bout's wait, no key in time",
       KeyWait::Bout,
       TimedKeyboard::Wait{},
       {"within 250"},
       PacedKeyboard::kPressed},
      {"a bout's wait, a key typed first",
       KeyWait::Bout,
       TimedKeyboard::Wait{kX},
       {"within 250"},
       kX},
      {"a bout's wait, the input ended",
       KeyWait::Bout,
       TimedKeyboard::Wait{Key::none(), true},
       {"within 250"},
       Key::none()},
      {"an answer's key", KeyWait::Answer, std::nullopt, {"next"}, kX},
      {"a screen's wait", KeyWait::Screen, std::nullopt, {"next"}, kX},
      {"nothing told", std::nullopt, std::nullopt, {"next"}, kX},
  };
  for (const PaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    FakeTimedKeyboard player;
    player.keys = {kX};
    if (c.within) player.within = {*c.within};
    PacedKeyboard paced(player, kPace);
    if (c.told) paced.keyWaitBegins(*c.told);
    EXPECT_EQ(paced.next(), c.given);
    EXPECT_EQ(player.calls, c.calls);
  }
}

TEST(PacedKeyboardTest, ABoutsWaitPacesOnlyTheKeyAskedForNext) {
  FakeTimedKeyboard player;
  player.keys = {kX};
  PacedKeyboard paced(player, kPace);
  paced.keyWaitBegins(KeyWait::Bout);
  EXPECT_EQ(paced.next(), PacedKeyboard::kPressed);
  // A second key asked for with nothing told (the closing wait of a fault
  // met in the bout tells it; anything else waits for the player).
  EXPECT_EQ(paced.next(), kX);
  paced.discardTypeAhead();
  EXPECT_EQ(player.calls, (std::vector<std::string>{"within 250", "next", "discard"}));
}

// The console says what each key is for: through it, the keys of an answer
// typed slowly are the player's, however long they take, while a bout's
// waits go on by themselves.
TEST(PacedKeyboardTest, TheConsolesAnswersAreNeverFilled) {
  FakeTimedKeyboard player;
  for (char32_t c : std::u32string(U"Al\n")) player.keys.push_back(keyOfCharacter(c));
  testing::FakeDisplay display;
  testing::MemoryCardStore card;
  PacedKeyboard paced(player, kPace);
  Console console({paced, display, card, nullptr, &paced});
  console.waitKey(KeyWait::Bout);
  console.waitKey(KeyWait::Bout);
  EXPECT_EQ(console.askText("What is your name"), "Al");
  console.waitKey(KeyWait::Bout);
  EXPECT_EQ(player.calls, (std::vector<std::string>{"within 250", "within 250", "next", "next",
                                                    "next", "within 250"}));
  // A screen's wait (the default) waits for the player: here the keys have
  // run out, which ends the program.
  EXPECT_THROW(console.waitKey(), ProgramEnd);
  EXPECT_EQ(player.calls.back(), "next");
}

}  // namespace
}  // namespace zkp
