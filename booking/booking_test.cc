/*
 * Drives the booking scene through a fake game: answers are queued on a fake keyboard, the scene
 * runs to its end, and the checks read the game state and the frames recorded as it ran. The fakes
 * record one frame for each answer asked, so a frame's index tells which question was on the
 * screen. Keys therefore have to be queued before the call and match the questions in number and
 * order. The tests cover the roster screen, show names by week, star tallies, the title match and
 * the gimmick answers, including what is carried over from one show to the next.
 */
#include "booking/booking.h"

#include <gtest/gtest.h>

#include <string>

#include "career/career.h"
#include "tests/fakes.h"

namespace zkp {
namespace {

using testing::FakeGame;
using testing::Frame;

// The roster screen, trailing blanks removed as the screen text gives it.
constexpr const char* kRosterScreen =
    "Brick Lowe         Moose Kilbride\n"
    "KVX                Rex Danforth\n"
    "Dane Voss          Espectro\n"
    "Lon Tarry          Owen Kestrel\n"
    "The Iron Dynamo\n"
    "Nightjar\n"
    "Marco Sledd\n"
    "Sgt Rampart\n"
    "Neil Brackett\n"
    "Rory Vantassel\n"
    "Dirk Malvern\n"
    "Gideon Pratt\n"
    "Lance Dorado\n"
    "Axel Thornby\n"
    "Curtis Vane\n"
    "Jody Marlin\n"
    "Pico Veloz\n"
    "Tremendo\n"
    "Casey Tarn\n"
    "Bo Marsden\n"
    "Wade Kessler\n";

// Keys for a whole booking in weeks 1 to 8: for matches 1 to 5 the two
// sides and the gimmick answer, for match 6 the challenger and the answer.
std::u32string bookingKeys(const std::u32string& perMatch = U"\n\n\n",
                           const std::u32string& title = U"\n\n") {
  // With the defaults this is 5 * 3 + 2 = 17 empty answers. An empty gimmick answer is neither y
  // nor n, so it opens no menu and consumes no further keys.
  std::u32string keys;
  for (int k = 1; k <= 5; ++k) keys += perMatch;
  return keys + title;
}

class BookingTest : public ::testing::Test {
 protected:
  // Week 1 asks for no show names, so the first key typed goes to match 1. This champion is worth
  // 5 stars, which the title match tallies below include.
  BookingTest() {
    state().week = 1;
    state().champion = "Rex Danforth";
  }
  GameState& state() { return g.state(); }
  void type(const std::u32string& keys) { g.io.keyboard.type(keys); }
  const std::vector<Frame>& frames() const { return g.io.frames.frames; }
  static std::string frameText(const Frame& f) { return testing::frameText(f); }

  FakeGame g;
};

// Four lines carry two names and 17 carry one, which places all 25 wrestlers on 21 lines. Entry 13
// must appear only beside entry 4, not again in the single column.
TEST_F(BookingTest, RosterScreenHasTwentyOneLinesWithTheSecondColumnAtTwenty) {
  printRoster(g.io.console, builtInRoster());
  EXPECT_EQ(g.io.text(), kRosterScreen);
  // The last name ends its line too, so the cursor rests at the start of the row where the side
  // prompt is printed.
  EXPECT_EQ(g.io.console.screen().row(), 22);
  EXPECT_EQ(g.io.console.screen().col(), 1);
}

TEST_F(BookingTest, ShowNamesFollowTheWeekInWeeksOneToEight) {
  struct Case {
    float week;
    const char* home;
    const char* rival;
  };
  const Case cases[] = {
      {1, "ZKP Monday Blitz", "QVR Steel Riot"}, {2, "ZKP Uproar", "QVR Slamfest"},
      {3, "ZKP Monday Blitz", "QVR Steel Riot"}, {4, "ZKP Uproar", "QVR Slamfest"},
      {5, "ZKP Monday Blitz", "QVR Steel Riot"}, {6, "ZKP Uproar", "QVR Slamfest"},
      {7, "ZKP Monday Blitz", "QVR Steel Riot"}, {8, "ZKP Uproar", "QVR Slamfest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.week);
    FakeGame game;
    game.state().week = c.week;
    // A stale name shows that the week's name really is written, not merely left over.
    game.state().showName = "last week's";
    game.io.keyboard.type(bookingKeys());
    EXPECT_EQ(bookShow(game.game), Scene::RunShow);
    EXPECT_EQ(game.state().showName, c.home);
    EXPECT_EQ(game.state().rivalShowName, c.rival);
    // No name is asked: the first answer is match 1's first side.
    ASSERT_FALSE(game.io.frames.frames.empty());
    const Frame& first = game.io.frames.frames.front();
    // Rows count from 0 here, so rows[21] is screen row 22, just below the 21 roster lines.
    EXPECT_EQ(first.rows[0], "Brick Lowe         Moose Kilbride");
    EXPECT_EQ(first.rows[21], "Match 1 Wrestler 1/team 1?");
    // An empty queue means the 17 answers were exactly enough; an extra name question would have
    // shifted them all.
    EXPECT_TRUE(game.io.keyboard.keys.empty());
  }
}

TEST_F(BookingTest, WeekNineAsksBothNamesAboveMatchOnesRoster) {
  state().week = 9;
  state().rivalShowName = "QVR Slamfest";
  type(U"Uproar Live\nQVR Night\n" + bookingKeys());
  bookShow(g.game);
  EXPECT_EQ(state().showName, "Uproar Live");
  EXPECT_EQ(state().rivalShowName, "QVR Night");
  ASSERT_GE(frames().size(), 3u);
  EXPECT_EQ(frameText(frames()[2]),
            std::string("What do you want the show to be called? Uproar Live\n"
                        "What do you want the QVR show to be called? QVR Night\n") +
                kRosterScreen + "Match 1 Wrestler 1/team 1?\n");
}

TEST_F(BookingTest, WeekNineTakesAnEmptyNameAsItIs) {
  state().week = 9;
  state().showName = "ZKP Uproar";
  // Two empty names come first. They are stored as typed, with no second question and no fallback
  // to the weekly names.
  type(U"\n\n" + bookingKeys());
  bookShow(g.game);
  EXPECT_EQ(state().showName, "");
  EXPECT_EQ(state().rivalShowName, "");
}

// Each case books match 1 with the typed sides; the tally counts every
// side that equals a Roster name exactly.
TEST_F(BookingTest, StarTallyCountsExactRosterNamesOnly) {
  struct Case {
    std::u32string side1, side2;
    float stars;
  };
  const Case cases[] = {
      {U"Brick Lowe", U"Brick Lowe", 10},
      {U"Gideon Pratt", U"Nobody Special", 1},
      {U"brick lowe", U"KVX", 4},
      {U"", U"", 0},
      {U"  Dane Voss  ", U"Nightjar", 10},           // the console trims the blanks
      {U"\"Brick Lowe, KVX\"", U"Gideon Pratt", 1},  // one side, no Roster name
      {U"Brick Lowe ", U"Rex Danforth", 10},
      {U"Brick  Lowe", U"Espectro", 4},
  };
  for (const Case& c : cases) {
    FakeGame game;
    game.state().week = 1;
    // The case supplies match 1's three answers, so substr(3) drops the three default ones and
    // leaves 14 for the other matches. One name on both sides counts twice: 5 + 5 = 10.
    game.io.keyboard.type(c.side1 + U"\n" + c.side2 + U"\n\n" + bookingKeys().substr(3));
    bookShow(game.game);
    EXPECT_EQ(game.state().slot(1).stars, c.stars)
        << game.state().slot(1).side1 << " / " << game.state().slot(1).side2;
  }
}

TEST_F(BookingTest, EachMatchKeepsItsOwnSidesAndTally) {
  type(
      U"Brick Lowe\nKVX\n\n"             // 9
      U"Gideon Pratt\nOwen Kestrel\n\n"  // 4
      U"Nightjar\nnightjar\n\n"          // 5
      U"X\nY\n\n"                        // 0
      U"Tremendo\nCasey Tarn\n\n"        // 7
      U"Gideon Pratt\n\n");              // 5 + 1
  bookShow(g.game);
  const float stars[] = {9, 4, 5, 0, 7, 6};
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(state().slot(k).stars, stars[k - 1]) << "match " << k;
  EXPECT_EQ(state().slot(2).side1, "Gideon Pratt");
  EXPECT_EQ(state().slot(3).side2, "nightjar");
  EXPECT_EQ(state().slot(6).side2, "Gideon Pratt");
}

TEST_F(BookingTest, MatchSixPrintsTheChampionAndAsksOnlyTheChallenger) {
  // Booking the title match never writes side1, so this marker must survive; the champion is read
  // from the game state instead.
  state().slot(6).side1 = "kept";
  type(bookingKeys(U"\n\n\n", U"Gideon Pratt\nn\n"));
  bookShow(g.game);
  EXPECT_EQ(state().slot(6).side2, "Gideon Pratt");
  EXPECT_EQ(state().slot(6).stars, 6);
  EXPECT_EQ(state().slot(6).side1, "kept");
  EXPECT_EQ(state().slot(6).matchType, "standard");
  // Frames: 15 answers for matches 1 to 5, then the challenger's prompt.
  ASSERT_EQ(frames().size(), 17u);
  // Index 15 follows the 3 * 5 answers of the earlier matches.
  EXPECT_EQ(frameText(frames()[15]), std::string(kRosterScreen) +
                                         "Match 6 Wrestler 1/team 1? Rex Danforth\n"
                                         "Match 6 Wrestler 2/team 2?\n");
}

TEST_F(BookingTest, ChampionOutsideTheRosterAddsNothingToMatchSix) {
  // A champion the roster doesn't know counts 0, leaving the challenger's 4.
  state().champion = "Joe Bloggs";
  type(bookingKeys(U"\n\n\n", U"KVX\n\n"));
  bookShow(g.game);
  EXPECT_EQ(state().slot(6).stars, 4);
}

TEST_F(BookingTest, EveryMatchScreenAndGimmickQuestionStartsOnAClearedScreen) {
  type(bookingKeys(U"A\nB\n\n", U"C\n\n"));
  bookShow(g.game);
  ASSERT_EQ(frames().size(), 17u);
  // Match k's first side is frame 3 * (k - 1): 3 for match 2, 12 for match 5. Match 1 is left out
  // because it alone doesn't clear the screen before its roster.
  for (int k = 2; k <= 5; ++k) {
    const Frame& sides = frames()[3 * static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(frameText(sides),
              std::string(kRosterScreen) + "Match " + std::to_string(k) + " Wrestler 1/team 1?\n");
  }
  // The gimmick question is frame 3k - 1 for matches 1 to 5, but 16 for match 6, which asks one
  // side fewer.
  for (std::size_t i : {2u, 5u, 8u, 11u, 14u, 16u}) {
    EXPECT_EQ(frameText(frames()[i]), "do you want the match to be a gimmick match (y/n)?\n");
  }
}

TEST_F(BookingTest, GimmickMenuOnAClearedScreen) {
  g.io.console.printText("left over", kEndOfLine);
  type(U"2\n");
  chooseGimmick(g.game, 4);
  ASSERT_EQ(frames().size(), 1u);
  EXPECT_EQ(frameText(frames()[0]),
            "What gimmick do you want to use?\n"
            "1. Cage match\n"
            "2. Table match\n"
            "3. Ladder match\n"
            "?\n");
  // The number is asked with an empty prompt, so only "? " is printed and the cursor waits in
  // column 3.
  EXPECT_EQ(frames()[0].col, 3);
  EXPECT_EQ(state().slot(4).matchType, "Table");
}

TEST_F(BookingTest, GimmickAnswersSetOrKeepTheMatchType) {
  struct Case {
    const char* before;
    std::u32string keys;  // the gimmick answer, and a menu answer after y
    const char* after;
    const char* answer;
  };
  // Only the single letters y and n count, in either case; "yes" and "no" change nothing. A menu
  // number must equal 1, 2 or 3, so 2.5 and 4 keep the earlier type and aren't asked again.
  const Case cases[] = {
      {"", U"x\n", "", "x"},
      {"", U"\n", "", ""},
      {"Cage", U"yes\n", "Cage", "yes"},
      {"Table", U"no\n", "Table", "no"},
      {"Cage", U"N\n", "standard", "N"},
      {"", U"n\n", "standard", "n"},
      {"", U"Y\n1\n", "Cage", "Y"},
      {"", U"y\n2\n", "Table", "y"},
      {"standard", U"y\n3\n", "Ladder", "y"},
      {"Table", U"Y\n4\n", "Table", "Y"},
      {"Ladder", U"Y\n0\n", "Ladder", "Y"},
      {"Cage", U"Y\n2.5\n", "Cage", "Y"},
      {"Cage", U"Y\n\n", "Cage", "Y"},      // the empty answer reads as 0
      {"", U"y\nabc\n3\n", "Ladder", "y"},  // the console asks again
  };
  for (const Case& c : cases) {
    FakeGame game;
    game.state().slot(3).matchType = c.before;
    game.io.keyboard.type(c.keys);
    askMatchType(game.game, 3);
    EXPECT_EQ(game.state().slot(3).matchType, c.after) << c.answer << " after " << c.before;
    EXPECT_EQ(game.state().slot(3).gimmickAnswer, c.answer);
    EXPECT_TRUE(game.io.keyboard.keys.empty()) << c.answer;
    // The answer must reach slot 3 alone.
    for (int k : {1, 2, 4, 5, 6}) EXPECT_EQ(game.state().slot(k).matchType, "");
  }
}

TEST_F(BookingTest, MatchTypesStayFromShowToShowAndAcrossNewGame) {
  // Match 2 a cage match, match 5 standard; every other answer sets nothing.
  type(
      U"\n\n\n"
      U"\n\ny\n1\n"
      U"\n\n\n\n\n\n"
      U"\n\nN\n"
      U"\n\n");
  bookShow(g.game);
  type(U"Ace\n\n");
  newGame(g.game);
  // "maybe" sets no type, so whatever types remain after this booking come from the first show.
  type(bookingKeys(U"\n\nmaybe\n", U"\nmaybe\n"));
  bookShow(g.game);
  EXPECT_EQ(state().slot(2).matchType, "Cage");
  EXPECT_EQ(state().slot(5).matchType, "standard");
  for (int k : {1, 3, 4, 6}) EXPECT_EQ(state().slot(k).matchType, "") << "match " << k;
  // The answer itself is overwritten each time, so "maybe" beside a kept "Cage" proves that the
  // second booking reached this slot.
  EXPECT_EQ(state().slot(2).gimmickAnswer, "maybe");
}

}  // namespace
}  // namespace zkp
