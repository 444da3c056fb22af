/*
 * Checks the steps of a match one by one and then whole shows, on a fake game whose random draws
 * and keys are queued beforehand. The draw queue has to follow the order in which the show asks:
 * for a quick match its result and then its rating, for a narrated one the bout's draws and then
 * the rating. Outcomes are read from the screen recorded at each key wait, the list of draws asked
 * for, the card's bytes and the game state.
 */
#include "show/show.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "show/show_steps.h"
#include "tests/fakes.h"

namespace zkp {
namespace {

using testing::FakeGame;

// A booked show with match text "off": the first show of a game, week 1.
class ShowTest : public ::testing::Test {
 protected:
  ShowTest() {
    GameState& s = g.state();
    s.matchText = "off";
    s.showName = "ZKP Monday Blitz";
    s.rivalShowName = "QVR Steel Riot";
    s.promoterName = "Ace";
    s.champion = "Rex Danforth";
    s.popularity = 3;
    s.rivalBasePopularity = 5;
    s.money = 40000000;
    const char* sides[6][2] = {{"Brick Lowe", "KVX"},
                               {"Dane Voss", "Lon Tarry"},
                               {"Nightjar", "Marco Sledd"},
                               {"Sgt Rampart", "Axel Thornby"},
                               {"Neil Brackett", "Dirk Malvern"},
                               {"", "Rory Vantassel"}};
    // Slots count from 1 and the array from 0. Slot 6 needs no side 1 of its own, since match 6
    // takes the champion.
    for (int k = 1; k <= 6; ++k) {
      s.slot(k).side1 = sides[k - 1][0];
      s.slot(k).side2 = sides[k - 1][1];
      s.slot(k).stars = 10;  // the tally: ratings 0 to 9 can be drawn
    }
  }
  // Queues, for each match in turn, its quick draw and its rating.
  void queueQuickShow(const std::vector<int>& quick, const std::vector<int>& ratings) {
    // Interleaves the two lists: {0, 4} and {3, 5} queue 0, 3, 4, 5. The ratings must be at least
    // as many as the quick draws, as one index reads both.
    for (std::size_t i = 0; i < quick.size(); ++i) {
      g.draws.below.push_back(quick[i]);
      g.draws.below.push_back(ratings[i]);
    }
  }
  // A quick match takes one key, at its rating, so six quick matches need six.
  void keys(int n) { g.io.keyboard.type(std::u32string(static_cast<std::size_t>(n), U' ')); }

  // Match text on, matches 2 and 6 standard bouts that side A wins by the
  // first pin, four quick matches around them; the show run with keys to
  // spare.
  void runTwoBoutShow() {
    GameState& s = g.state();
    s.matchText = "on";
    s.slot(2).matchType = "standard";
    s.slot(6).matchType = "standard";
    // The draws one narrated bout uses up here; the draw after them is that match's rating.
    const std::vector<int> pinAtOnce = {1, 13, 10, 2};
    // Match 1: side 1 wins on 0, and the rating is 3.
    g.draws.below = {0, 3};
    g.draws.below.insert(g.draws.below.end(), pinAtOnce.begin(), pinAtOnce.end());
    // The 5 rates match 2. Then come pairs of result and rating for matches 3, 4 and 5: 0 and 2, 0
    // and 6, 0 and 1.
    for (int d : {5, 0, 2, 0, 6, 0, 1}) g.draws.below.push_back(d);
    g.draws.below.insert(g.draws.below.end(), pinAtOnce.begin(), pinAtOnce.end());
    // The rating of match 6, after its bout.
    g.draws.below.push_back(1);
    keys(100);
    runShow(g.game);
  }

  FakeGame g;
};

TEST_F(ShowTest, QuickResultSideOneWinsOnDrawsZeroToThree) {
  const char* lines[6] = {"Brick Lowe def KVX", "Brick Lowe def KVX", "Brick Lowe def KVX",
                          "Brick Lowe def KVX", "KVX def Brick Lowe", "KVX def Brick Lowe"};
  for (int draw = 0; draw < 6; ++draw) {
    // A fresh game for each draw, so the recorded calls and the screen hold this one result.
    FakeGame game;
    game.state().slot(1) = g.state().slot(1);
    // Must be gone from the text compared below, which shows that the quick result clears the
    // screen first.
    game.io.console.printText("the screen before", kEndOfLine);
    game.draws.below.push_back(draw);
    runQuickResult(game.game, 1);
    EXPECT_EQ(game.io.text(), std::string(lines[draw]) + "\n") << "draw " << draw;
    EXPECT_EQ(game.state().quickDraw, static_cast<float>(draw));
    EXPECT_EQ(game.draws.calls, std::vector<std::string>{"below 6"});
  }
}

TEST_F(ShowTest, QuickResultAndRatingScreen) {
  g.draws.below = {2, 3};
  keys(1);
  runQuickResult(g.game, 1);
  rateMatch(g.game, 1, true);
  // One frame for the two calls: the quick result does not wait for a key, so its line is still on
  // the screen when the rating waits.
  ASSERT_EQ(g.io.frames.frames.size(), 1u);
  const testing::Frame& f = g.io.frames.frames[0];
  EXPECT_EQ(f.rows[0], "Brick Lowe def KVX");
  // Two blanks before the 3: one ends the printed label, the other comes with the number.
  EXPECT_EQ(f.rows[1], "Rating =  3");
  EXPECT_EQ(f.rows[2], "");
  EXPECT_EQ(g.io.text(), "Brick Lowe def KVX\nRating =  3\n");
  EXPECT_EQ(g.state().slot(1).stars, 3);
}

TEST_F(ShowTest, RatingIsDrawnBelowTheStarTally) {
  struct Case {
    float tally;
    int draw;
    const char* call;
  };
  // The tally goes to the draw as its exclusive bound, so 10 can give 9 at most. A tally of 0 is
  // passed on as it stands.
  const Case cases[] = {
      {0, 0, "below 0"}, {1, 0, "below 1"}, {10, 9, "below 10"}, {6, 5, "below 6"}};
  for (const Case& c : cases) {
    FakeGame game;
    game.state().slot(2).stars = c.tally;
    game.draws.below.push_back(c.draw);
    game.io.keyboard.type(U"k");
    rateMatch(game.game, 2, true);
    EXPECT_EQ(game.draws.calls, std::vector<std::string>{c.call});
    EXPECT_EQ(game.state().slot(2).stars, static_cast<float>(c.draw));
    EXPECT_EQ(game.io.text(), "Rating =  " + std::to_string(c.draw) + "\n");
    // One key was queued and one must be taken, so the rating waits exactly once.
    EXPECT_EQ(game.io.keyboard.taken, 1);
  }
}

TEST_F(ShowTest, NarratedOnlyWithMatchTextOnAndABoutType) {
  struct Case {
    const char* matchText;
    const char* type;
    bool narrated;
  };
  // Both conditions are tried apart: a bout type with the text off, and text on with a type that
  // is empty or differs in its capitals. "ON" does not count as "on" either.
  const Case cases[] = {
      {"on", "standard", true},  {"on", "Cage", true},       {"on", "Table", true},
      {"on", "Ladder", true},    {"on", "", false},          {"on", "cage", false},
      {"on", "Standard", false}, {"off", "standard", false}, {"off", "Table", false},
      {"ON", "Cage", false},
  };
  for (const Case& c : cases) {
    GameState s;
    s.matchText = c.matchText;
    s.slot(4).matchType = c.type;
    EXPECT_EQ(isNarrated(s, 4), c.narrated) << c.matchText << " " << c.type;
  }
}

TEST_F(ShowTest, MatchSixSidesAreTheChampionOfTheMomentAndTheChallenger) {
  // Must not show up as a side: for match 6 the slot's own side 1 is passed over.
  g.state().slot(6).side1 = "never used";
  g.state().champion = "Nightjar";
  const MatchSides six = matchSides(g.state(), 6);
  EXPECT_EQ(six.side1, "Nightjar");
  EXPECT_EQ(six.side2, "Rory Vantassel");
  const MatchSides three = matchSides(g.state(), 3);
  EXPECT_EQ(three.side1, "Nightjar");
  EXPECT_EQ(three.side2, "Marco Sledd");
}

// Match 6's quick result decides the title; the line follows the rating.
TEST_F(ShowTest, QuickTitleMatchDefendsOrCrownsTheChallenger) {
  struct Case {
    const char* challenger;
    int draw;
    const char* result;
    const char* titleLine;
    const char* championAfter;
  };
  // Draws 3 and 4 stand on either side of the border between a defence and a new champion. In the
  // last two cases the champion is his own challenger: a 4 still prints the new champion's line,
  // because the outcome hangs on the draw and not on whether the name changes.
  const Case cases[] = {
      {"Rory Vantassel", 0, "Rex Danforth def Rory Vantassel",
       "A succsesful title defence for Rex Danforth", "Rex Danforth"},
      {"Rory Vantassel", 3, "Rex Danforth def Rory Vantassel",
       "A succsesful title defence for Rex Danforth", "Rex Danforth"},
      {"Rory Vantassel", 4, "Rory Vantassel def Rex Danforth",
       "We have a new champion Rory Vantassel is the new Champion!", "Rory Vantassel"},
      {"Joe Bloggs", 5, "Joe Bloggs def Rex Danforth",
       "We have a new champion Joe Bloggs is the new Champion!", "Joe Bloggs"},
      {"Rex Danforth", 2, "Rex Danforth def Rex Danforth",
       "A succsesful title defence for Rex Danforth", "Rex Danforth"},
      {"Rex Danforth", 4, "Rex Danforth def Rex Danforth",
       "We have a new champion Rex Danforth is the new Champion!", "Rex Danforth"},
  };
  for (const Case& c : cases) {
    FakeGame game;
    game.state().champion = "Rex Danforth";
    game.state().slot(6).side2 = c.challenger;
    game.state().slot(6).stars = 5;
    // The first number decides the match and the second is its rating, below the tally of 5.
    game.draws.below = {c.draw, 1};
    game.io.keyboard.type(U"k");
    runQuickResult(game.game, 6);
    rateMatch(game.game, 6, true);
    // The title line is printed before the key wait, so result, rating and title share one frame.
    ASSERT_EQ(game.io.frames.frames.size(), 1u);
    EXPECT_EQ(game.io.text(), std::string(c.result) + "\nRating =  1\n" + c.titleLine + "\n");
    EXPECT_EQ(game.state().champion, c.championAfter);
  }
}

TEST_F(ShowTest, NarratedMatchSixGetsNoTitleLineHere) {
  g.state().slot(6).stars = 4;
  g.draws.below = {2};
  g.io.keyboard.type(U"k");
  // With quick false the title step is skipped, so the rating stands alone and the champion stays
  // as he was.
  rateMatch(g.game, 6, false);
  EXPECT_EQ(g.io.text(), "Rating =  2\n");
  EXPECT_EQ(g.state().champion, "Rex Danforth");
}

TEST_F(ShowTest, QuickResultOfAnEarlierMatchNeverMovesTheTitle) {
  g.state().slot(2).side1 = "Rex Danforth";
  // The champion loses match 2 on the 5 and keeps the title, as only match 6 reaches the title
  // step from rateMatch.
  g.draws.below = {5, 0};
  keys(1);
  runQuickResult(g.game, 2);
  rateMatch(g.game, 2, true);
  EXPECT_EQ(g.io.text(), "Lon Tarry def Rex Danforth\nRating =  0\n");
  EXPECT_EQ(g.state().champion, "Rex Danforth");
}

// The first show of a game with match text "off", ratings 3, 5, 2, 6, 1 and
// 1 from popularity 3: a seven-line card of 105 bytes.
TEST_F(ShowTest, MatchTextOffGivesSixQuickResultsAndTheSevenLineCard) {
  queueQuickShow({0, 4, 1, 5, 2, 3}, {3, 5, 2, 6, 1, 1});
  // This value and the 0 queued next are left for rateShow; the twelve calls checked after runShow
  // do not include them.
  g.draws.scaled = {0.5f};
  g.draws.below.push_back(0);
  // Six keys go to the ratings, which leaves the seventh for rateShow.
  keys(7);
  EXPECT_EQ(runShow(g.game), Scene::RateShow);
  // The cursor is set inside the loop, so it stays at the last match run.
  EXPECT_EQ(g.state().boutCursor, 6);
  EXPECT_EQ(g.io.frames.frames.size(), 6u);
  EXPECT_EQ(g.draws.calls,
            (std::vector<std::string>{"below 6", "below 10", "below 6", "below 10", "below 6",
                                      "below 10", "below 6", "below 10", "below 6", "below 10",
                                      "below 6", "below 10"}));
  EXPECT_EQ(rateShow(g.game), Scene::AdvanceCalendar);
  // The first rating, 3, ends the opening line, and the other five take a line each. With two
  // bytes for each line end that makes 61 for the opening line, 5 times 5 for the ratings and 19
  // for the last line: 105.
  const std::string expected =
      "ZKP Monday Blitz             0  0         Ace            3 \r\n"
      " 5 \r\n 2 \r\n 6 \r\n 1 \r\n 1 \r\n"
      "rating =       6 \r\n";
  EXPECT_EQ(expected.size(), 105u);
  EXPECT_EQ(g.io.card.bytes, expected);
  // runShow leaves the card open and rateShow closes it.
  EXPECT_FALSE(g.io.console.cardIsOpen());
}

TEST_F(ShowTest, EachMatchGetsItsResultAndRatingBeforeTheNextStarts) {
  // Ratings 1 to 6 all differ, so a frame out of its place would show the wrong number. The 4
  // gives match 1 to side 2; the zeros give the rest to side 1.
  queueQuickShow({4, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6});
  keys(6);
  runShow(g.game);
  // Each frame is a match's key wait: its result, its rating, nothing else.
  const char* results[6] = {"KVX def Brick Lowe",
                            "Dane Voss def Lon Tarry",
                            "Nightjar def Marco Sledd",
                            "Sgt Rampart def Axel Thornby",
                            "Neil Brackett def Dirk Malvern",
                            "Rex Danforth def Rory Vantassel"};
  ASSERT_EQ(g.io.frames.frames.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    const testing::Frame& f = g.io.frames.frames[i];
    EXPECT_EQ(f.rows[0], results[i]);
    EXPECT_EQ(f.rows[1], "Rating =  " + std::to_string(i + 1));
    // Only the sixth frame has a third line, the title's.
    EXPECT_EQ(f.rows[2], i == 5 ? "A succsesful title defence for Rex Danforth" : "");
    EXPECT_EQ(g.state().slot(static_cast<int>(i) + 1).stars, static_cast<float>(i + 1));
  }
}

// Types never set since the program started resolve quickly even with match
// text "on"; the card gets no result line for them.
TEST_F(ShowTest, MatchTextOnWithTypesNeverSetGivesQuickResults) {
  g.state().matchText = "on";
  queueQuickShow({0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0});
  keys(6);
  runShow(g.game);
  // Without rateShow nothing has closed the card, so the test does it before reading the bytes.
  g.io.console.closeCard();
  EXPECT_EQ(g.io.card.bytes,
            "ZKP Monday Blitz             0  0         Ace            0 \r\n"
            " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n");
}

// Match text "on": only the matches whose type names a bout are narrated;
// the others keep their quick results in their places, and every match is
// rated once, in card order.
TEST_F(ShowTest, MatchTextOnNarratesOnlyTheMatchesWithABoutType) {
  GameState& s = g.state();
  runTwoBoutShow();
  EXPECT_TRUE(g.draws.below.empty());
  // The bout's sides are those of match 6, the last one narrated; the quick matches before it do
  // not write them.
  EXPECT_EQ(s.bout.sideA, "Rex Danforth");
  EXPECT_EQ(s.bout.sideB, "Rory Vantassel");
  EXPECT_EQ(s.champion, "Rex Danforth");
  g.io.console.closeCard();
  // A narrated match puts its result line ahead of its rating. Quick matches 3, 4 and 5 leave just
  // their ratings: 2, 6 and 1.
  EXPECT_EQ(g.io.card.bytes,
            "ZKP Monday Blitz             0  0         Ace            3 \r\n"
            "Dane Voss      def Lon Tarry\r\n 5 \r\n 2 \r\n 6 \r\n 1 \r\n"
            "Rex Danforth   def Rory Vantassel\r\n 1 \r\n");
  // The bout settled the title; the sequencer adds no line of its own.
  const std::string last = testing::screenText(g.io.console.screen());
  const std::string defence = "A succsesful title defence for Rex Danforth";
  EXPECT_NE(last.find(defence), std::string::npos) << last;
  // The first and the last find agree only if the line stands on the screen once.
  EXPECT_EQ(last.find(defence), last.rfind(defence)) << last;
  EXPECT_NE(last.find("Rating =  1"), std::string::npos) << last;
}

// Watched hands-free, only a bout's own waits may go on by themselves: each
// rating waits for the player, narrated or quick.
TEST_F(ShowTest, OnlyTheBoutsOwnWaitsSayTheyAreABouts) {
  runTwoBoutShow();
  ASSERT_TRUE(g.draws.below.empty());
  const std::vector<testing::Frame>& frames = g.io.frames.frames;
  // Frames and waits are recorded side by side, so one index must serve both lists.
  ASSERT_EQ(frames.size(), g.io.keyboard.waits.size());
  int ratings = 0;
  int bouts = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const testing::Frame& f = frames[i];
    // The cursor's row counts from 1 and the rows from 0, hence the 2: with the cursor on row 3,
    // the line just above it is rows[1]. A rating's line is the last one printed before its wait,
    // as no quick match 6 adds a title line here.
    const std::string& above = f.rows[static_cast<std::size_t>(f.row - 2)];
    const bool rating = above.starts_with("Rating = ");
    SCOPED_TRACE(testing::frameText(f));
    EXPECT_EQ(g.io.keyboard.waits[i], rating ? KeyWait::Screen : KeyWait::Bout);
    (rating ? ratings : bouts) += 1;
  }
  // One for each match; with the ten below that accounts for all sixteen waits.
  EXPECT_EQ(ratings, 6);
  EXPECT_EQ(bouts, 10);  // five in each bout, its result's own included
}

}  // namespace
}  // namespace zkp
