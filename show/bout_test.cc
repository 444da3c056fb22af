// The bouts' transitions, driven by chosen draws: what each step prints,
// which steps wait for a key and which draw they make, in order.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/concat.h"
#include "roster/roster.h"
#include "show/bout_test_rig.h"

namespace zkp {
namespace {

using testing::below;
using testing::BoutRig;
using testing::oneTo;
using Trace = std::vector<std::string>;

struct BoutCase {
  const char* name;
  const char* matchType;
  std::vector<int> outcomes;
  Trace trace;  // Ace is side A, Bob side B
};

class BoutTransitions : public ::testing::TestWithParam<BoutCase> {};

void PrintTo(const BoutCase& c, std::ostream* os) { *os << c.name; }

std::string caseName(const ::testing::TestParamInfo<BoutCase>& param) { return param.param.name; }

TEST_P(BoutTransitions, PrintWaitAndDrawInOrder) {
  const BoutCase& c = GetParam();
  BoutRig rig;
  rig.run(c.matchType, "Ace", "Bob", c.outcomes);
  EXPECT_EQ(rig.trace, c.trace);
  EXPECT_EQ(rig.keys(), std::count(c.trace.begin(), c.trace.end(), "key"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Standard, BoutTransitions, ::testing::Values(
    // The key after "Press a key to start" is taken by the grapple phase;
    // outcome 14 prints nothing.
    BoutCase{"PinAtOnce", "standard", {below(1), oneTo(14), oneTo(11), oneTo(3)}, {
        "Press a key to start", "draw 2",
        "key", "draw 14",
        "key", "draw 12", "Ace goes for the pin",
        "key", "draw 3", "Ace gets a three count and wins the match!!",
        "key", "clear", "Ace def Bob",
        "key"}},
    BoutCase{"EveryPhase", "standard", {
        below(0), oneTo(1), oneTo(13), oneTo(9), oneTo(6), below(0), oneTo(3),
        below(1), oneTo(12), oneTo(12), oneTo(1), below(1), oneTo(7), oneTo(8),
        below(0), oneTo(4), below(1), oneTo(14), oneTo(12), oneTo(3)}, {
        "Press a key to start", "draw 2",
        "key", "draw 9", "They lock up",
        "key", "draw 14", "Ace whips Bob to the Turnbuckle",
        "key", "draw 12", "Ace exicutes a Climb to Turnbuckle on Bob",
        "key", "draw 6", "Bob exicutes a Top Rope Splash on Ace", "draw 2",
        "key", "draw 9", "Bob Punches Ace", "draw 2",
        "key", "draw 14", "Bob whips Ace to the Ropes",
        "key", "draw 12", "Bob goes for the pin",
        "key", "draw 3", "Bob gets a one count", "draw 2",
        "key", "draw 14", "Ace exicutes a Death Valley Driver on Bob",
        "key", "draw 12", "Bob exicutes a Toss into Turnbuckle on Ace", "draw 2",
        "key", "draw 9", "Ace Kicks Bob", "draw 2",
        "key", "draw 14",
        "key", "draw 12", "Bob goes for the pin",
        "key", "draw 3", "Bob gets a three count and wins the match!!",
        "key", "Bob def Ace",
        "key"}}),
    caseName);

INSTANTIATE_TEST_SUITE_P(Cage, BoutTransitions, ::testing::Values(
    // Strike outcome 10 prints nothing: the block's line follows from the
    // same key press; a failed escape goes back to the opening draw.
    BoutCase{"FailedEscapeThenSideB", "Cage", {
        below(0), oneTo(10), oneTo(5), oneTo(1), below(1), oneTo(14), oneTo(12), oneTo(2)}, {
        "Press a key to start", "draw 2",
        "key", "draw 10", "draw 8", "Ace rakes Bob's eyeson the cage!!",
        "key", "draw 3", "Bob shakes the cage and Ace falls to the ground", "draw 2",
        "key", "draw 14",
        "key", "draw 12", "Bob goes for the pin",
        "key", "draw 3", "Bob climbs out of the cage!!",
        "key", "Bob def Ace",
        "key"}},
    // Side B's block still leads to side A's escape.
    BoutCase{"BlockBySideB", "Cage", {
        below(0), oneTo(7), below(0), oneTo(10), oneTo(8), oneTo(3)}, {
        "Press a key to start", "draw 2",
        "key", "draw 10", "Bob exicutes a Rake eyes on Ace", "draw 2",
        "key", "draw 10", "draw 8", "Bob slams the cage door on Ace's head",
        "key", "draw 3", "Ace opens the cage door, he walks out out!!",
        "key", "clear", "Ace def Bob",
        "key"}},
    BoutCase{"PinLeadsToEscape", "Cage", {
        below(1), oneTo(2), oneTo(11), oneTo(1), below(0), oneTo(10), oneTo(3), oneTo(2)}, {
        "Press a key to start", "draw 2",
        "key", "draw 14", "Bob exicutes a Suplex on Ace",
        "key", "draw 12", "Ace goes for the pin",
        "key", "draw 3", "Bob shakes the cage and Ace falls to the ground", "draw 2",
        "key", "draw 10", "draw 8", "Ace climbs the cage and elbow drops from the top!",
        "key", "draw 3", "Ace climbs out of the cage!!",
        "key", "clear", "Ace def Bob",
        "key"}}),
    caseName);

INSTANTIATE_TEST_SUITE_P(Table, BoutTransitions, ::testing::Values(
    BoutCase{"SideAThroughTheTable", "Table", {below(1), oneTo(5), oneTo(11), oneTo(3)}, {
        "Press a key to start", "draw 2",
        "key", "draw 14", "Ace exicutes a Body Slam on Bob",
        "key", "draw 12", "Ace goes for the pin",
        "key", "draw 3", "Ace slams Bobthrough the table!!!",
        "key", "clear", "Ace def Bob",
        "key"}},
    BoutCase{"SideBPowerbombs", "Table", {
        below(0), oneTo(6), below(1), oneTo(4), oneTo(12), oneTo(1)}, {
        "Press a key to start", "draw 2",
        "key", "draw 9", "Ace exicutes a Rake eyes on Bob", "draw 2",
        "key", "draw 14", "Bob exicutes a Headlock on Ace",
        "key", "draw 12", "Bob goes for the pin",
        "key", "draw 3", "Bob Powerbombs Ace through the table!",
        "key", "Bob def Ace",
        "key"}}),
    caseName);

INSTANTIATE_TEST_SUITE_P(Ladder, BoutTransitions, ::testing::Values(
    // The second ladder action brings the ladder in at once; the first and
    // third wait. A pull-back waits, then the opening draw.
    BoutCase{"VisitsAndPullBack", "Ladder", {
        below(2), oneTo(1), below(2), oneTo(2), below(2), oneTo(6), below(1), oneTo(14),
        oneTo(11), oneTo(2), below(0), oneTo(2), below(1), oneTo(14), oneTo(12), oneTo(1)}, {
        "Press a key to start", "draw 3",
        "key", "draw 6", "Ace exicutes a powerbomb on the Ladder on Bob", "draw 3",
        "draw 2", "Bob brings the ladder into the ring", "draw 3",
        "key", "draw 6", "Bob exicutes a legdrop on the Ladder on Ace", "draw 3",
        "key", "draw 14",
        "key", "draw 12", "Ace goes for the pin",
        "key", "draw 2", "Ace climbs the ladder, but Bob pulls him back off the ladder!!",
        "key", "draw 3",
        "key", "draw 9", "Ace Punches Bob", "draw 3",
        "key", "draw 14",
        "key", "draw 12", "Bob goes for the pin",
        "key", "draw 2", "Bob climbs the ladder and gets to the bat!!",
        "key", "Bob def Ace",
        "key"}},
    // Side A's win waits right after the result line, and nothing after.
    BoutCase{"SideAGetsTheBat", "Ladder", {
        below(2), oneTo(3), below(1), oneTo(9), oneTo(11), oneTo(1)}, {
        "Press a key to start", "draw 3",
        "key", "draw 6", "Ace exicutes a top rope elbowdrop on the Ladder on Bob", "draw 3",
        "key", "draw 14", "Ace exicutes a Snap Suplex on Bob",
        "key", "draw 12", "Ace goes for the pin",
        "key", "draw 2", "Ace climbs the ladder and gets to the bat!!",
        "key", "clear", "Ace def Bob",
        "key"}}),
    caseName);
// clang-format on

// The screen at every key wait, as script mode shows it.
TEST(BoutScreens, ChampionLosesAStandardBout) {
  BoutRig rig;
  rig.game.state.champion = "Rex Danforth";
  rig.run("standard", "Rex Danforth", "Rory Vantassel", {below(1), oneTo(14), oneTo(12), oneTo(3)});
  const std::string start = "Press a key to start\n";
  const std::string pin = "Rory Vantassel goes for the pin\n";
  const std::string three = "Rory Vantassel gets a three count and wins the match!!\n";
  // clang-format off
  EXPECT_EQ(rig.frames, (Trace{
      start + "@2,1",
      start + "@2,1",
      start + pin + "@3,1",
      start + pin + three + "@4,1",
      start + pin + three + "Rory Vantassel def Rex Danforth\n"
          "We have a new champion Rory Vantasselis the new Champion!\n@6,1"}));
  // clang-format on
  EXPECT_EQ(rig.keys(), 5);
  EXPECT_EQ(rig.game.state.champion, "Rory Vantassel");
}

// Each item goes through the line-fit rule on its own: the long one starts
// a new row and then wraps at column 80.
TEST(BoutScreens, TableFinishPastColumn80) {
  BoutRig rig;
  rig.run("Table", "Ace", "Bob", {below(1), oneTo(14), oneTo(12), oneTo(2)});
  EXPECT_EQ(rig.screen(),
            "Press a key to start\n"
            "Bob goes for the pin\n"
            "Bob is set out on the table, Ace\n"
            " attempts an elbow drop from the top rope, he misses and goes through the Table!\n"
            "!!\n"
            "Bob def Ace\n");
  EXPECT_EQ(rig.keys(), 5);
  EXPECT_EQ(rig.card(), "Bob" + std::string(11, ' ') + " def Ace\r\n\"Bob\",\" def \",\"Ace\"\r\n");
}

// The longest line that fits one row with every pair of the game's own
// names sets the longest name a roster may hold: two names of that length
// fill the row exactly, and a character more puts the second name on a
// row of its own (the line fit).
TEST(BoutScreens, TheLongestNamesFillTheLadderElbowDropLineExactly) {
  for (const std::size_t length : {Roster::kLongestName, Roster::kLongestName + 1}) {
    BoutRig rig;
    const std::string a(length, 'A');
    const std::string b(length, 'B');
    rig.run("Ladder", a, b, {below(2), oneTo(3), below(1), oneTo(9), oneTo(11), oneTo(1)});
    const std::string line = concat({a, " exicutes a top rope elbowdrop on the Ladder on ", b});
    const std::string rows = length == Roster::kLongestName
                                 ? line + "\n@3,1"
                                 : line.substr(0, line.size() - length - 1) + "\n" + b + "\n@4,1";
    EXPECT_EQ(rig.frames.at(1), "Press a key to start\n" + rows) << length;
  }
}

TEST(LadderBout, EachBoutCountsItsVisitsAfresh) {
  BoutRig rig;
  rig.run("Ladder", "Ace", "Bob", {below(2), oneTo(5), below(1), oneTo(14), oneTo(11), oneTo(1)});
  EXPECT_EQ(rig.game.state.ladderVisits, 1);
  rig.trace.clear();
  // The next bout's first visit waits and draws again: its second brings
  // the ladder.
  rig.run("Ladder", "Ace", "Bob",
          {below(2), oneTo(4), below(2), oneTo(1), below(1), oneTo(14), oneTo(12), oneTo(1)});
  const Trace start(rig.trace.begin(), rig.trace.begin() + 9);
  EXPECT_EQ(start, (Trace{"clear", "Press a key to start", "draw 3", "key", "draw 6",
                          "Bob exicutes a top rope elbowdrop on the Ladder on Ace", "draw 3",
                          "draw 2", "Ace brings the ladder into the ring"}));
  EXPECT_EQ(rig.game.state.ladderVisits, 2);
}

// The draws are kept where the bout's working values live.
TEST(NarratedBout, KeepsItsDraws) {
  BoutRig rig;
  rig.run("Cage", "Ace", "Bob", {below(1), oneTo(14), oneTo(11), oneTo(2)});
  EXPECT_EQ(rig.game.state.openingDraw, 1);
  EXPECT_EQ(rig.game.state.moveDraw, 2);
}

// Every move name and cage word, each in a line that prints it, reached
// through the engine; the bout then ends by the shortest way.
TEST(NarratedBout, PrintsEveryMoveAndCageWord) {
  const std::vector<int> pinOfA = {below(1), oneTo(14), oneTo(11), oneTo(3)};
  const auto then = [](std::vector<int> draws, const std::vector<int>& rest) {
    draws.insert(draws.end(), rest.begin(), rest.end());
    return draws;
  };
  struct Case {
    const char* matchType;
    std::vector<int> draws;
    const char* line;
  };
  // clang-format off
  const Case cases[] = {
      {"standard", then({below(0), oneTo(2)}, pinOfA), "Ace Punches Bob"},
      {"standard", then({below(0), oneTo(4)}, pinOfA), "Ace Kicks Bob"},
      {"standard", then({below(0), oneTo(6)}, pinOfA), "Ace exicutes a Rake eyes on Bob"},
      {"standard", then({below(0), oneTo(8)}, pinOfA), "Ace exicutes a Gauge eyes on Bob"},
      {"standard", {below(1), oneTo(1), oneTo(11), oneTo(3)}, "Ace exicutes a Suplex on Bob"},
      {"standard", {below(1), oneTo(3), oneTo(11), oneTo(3)}, "Ace exicutes a Headlock on Bob"},
      {"standard", {below(1), oneTo(5), oneTo(11), oneTo(3)}, "Ace exicutes a Body Slam on Bob"},
      {"standard", {below(1), oneTo(7), oneTo(11), oneTo(3)},
       "Ace exicutes a Death Valley Driver on Bob"},
      {"standard", {below(1), oneTo(9), oneTo(11), oneTo(3)}, "Ace exicutes a Snap Suplex on Bob"},
      {"standard", {below(1), oneTo(11), oneTo(11), oneTo(3)}, "Ace whips Bob to the Ropes"},
      {"standard", {below(1), oneTo(13), oneTo(11), oneTo(3)}, "Ace whips Bob to the Turnbuckle"},
      {"standard", then({below(1), oneTo(14), oneTo(1)}, pinOfA), "Ace exicutes a Leg Drop on Bob"},
      {"standard", then({below(1), oneTo(14), oneTo(3)}, pinOfA),
       "Ace exicutes a Elbow Drop on Bob"},
      {"standard", then({below(1), oneTo(14), oneTo(5)}, pinOfA),
       "Ace exicutes a Knee Drop on Bob"},
      {"standard", then({below(1), oneTo(14), oneTo(7)}, pinOfA),
       "Ace exicutes a Toss into Turnbuckle on Bob"},
      {"standard", then({below(1), oneTo(14), oneTo(9), oneTo(1)}, pinOfA),
       "Ace exicutes a Climb to Turnbuckle on Bob"},
      {"standard", then({below(1), oneTo(14), oneTo(9), oneTo(1)}, pinOfA),
       "Ace exicutes a Top Rope Elbow Drop on Bob"},
      {"standard", then({below(1), oneTo(14), oneTo(9), oneTo(3)}, pinOfA),
       "Ace exicutes a Top Rope Leg Drop on Bob"},
      {"standard", then({below(1), oneTo(14), oneTo(9), oneTo(5)}, pinOfA),
       "Ace exicutes a Top Rope Splash on Bob"},
      {"Cage", {below(0), oneTo(10), oneTo(1), oneTo(3)}, "Ace slams Bob's head into the cage"},
      {"Cage", {below(0), oneTo(10), oneTo(3), oneTo(3)},
       "Ace climbs the cage and elbow drops from the top!"},
      {"Cage", {below(0), oneTo(10), oneTo(5), oneTo(3)}, "Ace rakes Bob's eyeson the cage!!"},
      {"Cage", {below(0), oneTo(10), oneTo(7), oneTo(3)}, "Ace slams the cage door on Bob's head"},
  };
  // clang-format on
  for (const Case& c : cases) {
    BoutRig rig;
    rig.run(c.matchType, "Ace", "Bob", c.draws);
    EXPECT_NE(std::find(rig.trace.begin(), rig.trace.end(), c.line), rig.trace.end())
        << "not printed: " << c.line;
  }
}

}  // namespace
}  // namespace zkp
