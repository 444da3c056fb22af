/*
 * Drives the options menu through runOptions with scripted keys and checks the scene returned, the
 * game state and the screens shown. All of a run's keys are queued before the call, because the
 * menu loops until it reads a 3 or the keys run out, which throws ProgramEnd. Screens are checked
 * in two ways: the text left at the end, and the frames recorded at the waits for a key or an
 * answer. Tests that loop over cases build a new FakeGame for each, so that no state, keys or
 * frames carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/career.h"
#include "office/office.h"
#include "tests/fakes.h"

namespace zkp {
namespace {

using testing::FakeGame;
using testing::Frame;
using testing::frameText;

constexpr const char* kOptionsMenu =
    "Options\n"
    "1. Match text\n"
    "2. Change Promoters name\n"
    "3. Exit\n";

// What each frame showed, "key:" or "answer:" and its text.
std::vector<std::string> frameTrail(const std::vector<Frame>& frames) {
  std::vector<std::string> trail;
  trail.reserve(frames.size());
  for (const Frame& f : frames) {
    trail.push_back((f.reason == FrameReason::Key ? "key:" : "answer:") + frameText(f));
  }
  return trail;
}

// The frame is taken while the question waits, so it holds no typed answer; the screen text read
// after a run ends in the 3 that left the menu.
const std::string kMenuAsking =
    std::string("answer:") + kOptionsMenu + "Which one do you want to change?\n";

struct OptionsFixture : ::testing::Test {
  OptionsFixture() { setStartValues(g.state()); }
  FakeGame g;
};

TEST_F(OptionsFixture, MenuPromptGetsNoQuestionMark) {
  // This text must be gone at the end, which shows that the menu clears the screen before it
  // prints.
  g.io.console.printText("left over", kEndOfLine);
  g.io.keyboard.type(U"3\n");
  EXPECT_EQ(runOptions(g.game), Scene::Hub);
  EXPECT_EQ(g.io.text(), std::string(kOptionsMenu) + "Which one do you want to change?3\n");
}

TEST_F(OptionsFixture, UnlistedAnswersShowTheMenuAgain) {
  // Answers are compared unrounded: 2.5 cut to 2 would open the rename screen, which would take
  // the 3 as the name.
  for (const char32_t* typed : {U"4\n", U"0\n", U"2.5\n", U"-1\n", U"\n", U"x\n0\n"}) {
    FakeGame fresh;
    // The "on" expected below is the start value of matchText.
    setStartValues(fresh.state());
    fresh.state().promoterName = "Jo";
    fresh.io.keyboard.type(typed);
    fresh.io.keyboard.type(U"3\n");
    EXPECT_EQ(runOptions(fresh.game), Scene::Hub);
    // The menu comes back on a cleared screen, asked afresh.
    EXPECT_EQ(fresh.io.text(), std::string(kOptionsMenu) + "Which one do you want to change?3\n");
    EXPECT_EQ(fresh.io.frames.frames.back().reason, FrameReason::Answer);
    EXPECT_EQ(fresh.state().matchText, "on");
    EXPECT_EQ(fresh.state().promoterName, "Jo");
  }
}

TEST_F(OptionsFixture, OnlyTheExitLeaves) {
  // 4 and 0 only bring the menu back, the first 1 opens the match text screen and the second
  // answers it, so the menu asks again with nothing left to read.
  g.io.keyboard.type(U"4\n0\n1\n1\n");
  EXPECT_THROW(runOptions(g.game), ProgramEnd);  // the keys ran out in the menu
  EXPECT_EQ(g.io.text(), std::string(kOptionsMenu) + "Which one do you want to change?\n");
}

TEST_F(OptionsFixture, MatchTextScreenAndBackToTheMenu) {
  g.io.keyboard.type(U"1\n1\n3\n");
  EXPECT_EQ(runOptions(g.game), Scene::Hub);
  EXPECT_EQ(g.state().matchText, "off");
  // No confirmation, no key wait: straight back to the menu.
  const std::vector<std::string> expected = {
      kMenuAsking,
      "answer:1. Turn Match Text off\n"
      "2. Turn Match Text on\n"
      "What do you want to do?\n",
      kMenuAsking,
  };
  // The whole trail is compared, so one extra wait anywhere would fail here.
  EXPECT_EQ(frameTrail(g.io.frames.frames), expected);
}

TEST_F(OptionsFixture, MatchTextByAnswer) {
  struct Case {
    const char* before;
    const char32_t* answer;
    const char* after;
  } cases[] = {
      {"on", U"1\n", "off"},  {"off", U"1\n", "off"}, {"off", U"2\n", "on"},
      {"on", U"2\n", "on"},   {"on", U"3\n", "on"},   {"off", U"3\n", "off"},
      {"off", U"0\n", "off"}, {"on", U"1.5\n", "on"}, {"off", U"\n", "off"},
  };
  for (const Case& c : cases) {
    FakeGame fresh;
    fresh.state().matchText = c.before;
    fresh.io.keyboard.type(U"1\n");
    fresh.io.keyboard.type(c.answer);
    // A 3 given to the match text screen only leaves that screen, so the menu still needs its own.
    fresh.io.keyboard.type(U"3\n");
    EXPECT_EQ(runOptions(fresh.game), Scene::Hub);
    EXPECT_EQ(fresh.state().matchText, c.after) << c.before;
  }
}

TEST_F(OptionsFixture, RenameShowsTheNewNameAndWaits) {
  struct Case {
    const char32_t* typed;  // the answer line(s), each ended by Enter
    const char* name;
    const char* shown;  // the rename screen at its key wait
  } cases[] = {
      {U"Jo Bloggs\n", "Jo Bloggs",
       "What do you want to change the name to? Jo Bloggs\n"
       "Your name is now Jo Bloggs\n"},
      {U"\n", "",
       "What do you want to change the name to?\n"
       "Your name is now\n"},
      {U"  Jo  \n", "Jo",
       "What do you want to change the name to?   Jo\n"
       "Your name is now Jo\n"},
      {U"\"Smith, Jo\"\n", "Smith, Jo",
       "What do you want to change the name to? \"Smith, Jo\"\n"
       "Your name is now Smith, Jo\n"},
      {U"Smith, Jo\n\"Smith, Jo\"\n", "Smith, Jo",
       "What do you want to change the name to? Smith, Jo\n"
       "\n"
       "Redo from start\n"
       "What do you want to change the name to? \"Smith, Jo\"\n"
       "Your name is now Smith, Jo\n"},
  };
  for (const Case& c : cases) {
    FakeGame fresh;
    fresh.state().promoterName = "Old Name";
    fresh.io.keyboard.type(U"2\n");
    fresh.io.keyboard.type(c.typed);
    // The k ends the key wait after the rename and the 3 leaves the menu.
    fresh.io.keyboard.type(U"k3\n");
    EXPECT_EQ(runOptions(fresh.game), Scene::Hub);
    EXPECT_EQ(fresh.state().promoterName, c.name);
    const std::vector<Frame>& frames = fresh.io.frames.frames;
    // With fewer than two frames the unsigned index below would wrap round.
    ASSERT_GE(frames.size(), 2u);
    // The last frame is the menu's question, so the rename's key wait is the one before it;
    // counting from the end also suits the case that asks for the name twice.
    const Frame& waiting = frames[frames.size() - 2];
    EXPECT_EQ(waiting.reason, FrameReason::Key) << c.name;
    EXPECT_EQ(frameText(waiting), c.shown);
    // After the key the menu is back on a cleared screen.
    EXPECT_EQ(fresh.io.text(), std::string(kOptionsMenu) + "Which one do you want to change?3\n");
  }
}

}  // namespace
}  // namespace zkp
