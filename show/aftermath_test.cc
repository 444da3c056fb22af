/*
 * Checks what rateShow makes of a finished show: both ratings, the verdict, the card's closing
 * line, and the new popularity, money and rival drift. A test sets the six match ratings, queues
 * one scaled draw for the rival's rating and one whole draw for the drift, and types the key that
 * ends the screen. The rating is the mean of the six plus popularity, capped at 7. Popularity then
 * becomes that rating plus the promotion bonus, and income follows from this new value, so the
 * cases have to be traced in that order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "show/card_file.h"
#include "show/show.h"
#include "tests/fakes.h"

namespace zkp {
namespace {

using testing::FakeGame;

constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();

// A show whose six matches have been rated, its card open, the rival's draws
// to come: a scaled fraction and the drift.
class AftermathTest : public ::testing::Test {
 protected:
  // With popularity 3 a card of zero ratings earns a show rating of 3, and the rival's rating
  // starts from 5. The card is opened here because rateShow writes the show rating to it and
  // closes it.
  AftermathTest() {
    GameState& s = g.state();
    s.showName = "ZKP Monday Blitz";
    s.rivalShowName = "QVR Steel Riot";
    s.popularity = 3;
    s.rivalBasePopularity = 5;
    s.money = 40000000;
    openCard(g.io.console, s.showName, "Ace");
  }
  // The rival rates 5 + 5 * rivalFraction before the cap. The ASSERT needs a function that returns
  // void and, on failure, leaves this helper but not the test that called it.
  void rate(const std::vector<float>& ratings, float rivalFraction = 0, int drift = 0) {
    for (int k = 1; k <= 6; ++k)
      g.state().slot(k).stars = ratings.at(static_cast<std::size_t>(k - 1));
    g.draws.scaled = {rivalFraction};
    g.draws.below = {drift};
    g.io.keyboard.type(U"k");
    ASSERT_EQ(rateShow(g.game), Scene::AdvanceCalendar);
  }
  GameState& state() { return g.state(); }
  // The show rating line that closes the card.
  std::string cardTail() const {
    const std::string& b = g.io.card.bytes;
    // Searched from the end, because the show rating is the last thing written. If it is not
    // there, the empty result makes the comparison fail instead of substr throwing.
    const std::size_t at = b.rfind("rating = ");
    return at == std::string::npos ? "" : b.substr(at);
  }

  FakeGame g;
};

TEST_F(AftermathTest, ScreenShowsBothRatingsAndTheVerdict) {
  g.io.console.printText("match 6's last line", kEndOfLine);
  // The ratings sum to 18, so the show gets 18 / 6 + 3 = 6, and the rival 5 + 0.1 * 5 = 5.5.
  rate({3, 5, 2, 6, 1, 1}, 0.1f);
  ASSERT_EQ(g.io.frames.frames.size(), 1u);  // the one key wait
  EXPECT_EQ(g.io.text(),
            "ZKP Monday Blitz\n"
            "rating =  6\n"
            "QVR Steel Riot\n"
            "QVR Rating =  5.5\n"
            "ZKP win the head to head!\n");
  EXPECT_EQ(cardTail(), "rating =       6 \r\n");
  EXPECT_FALSE(g.io.console.cardIsOpen());
  // The order counts with queued draws: the rival's rating is drawn before the verdict, scaled by
  // the base of 5, and the drift after it, from 0 to 2.
  EXPECT_EQ(g.draws.calls, (std::vector<std::string>{"scaled 5.000000", "below 3"}));
}

// Both caps come before the comparison. Six nines at popularity 6 make 15 against the rival's 8,
// yet both stand at 7 and the result is a tie.
TEST_F(AftermathTest, RatingsAreCappedAtSevenBeforeTheVerdict) {
  struct Case {
    std::vector<float> ratings;
    float popularity;
    float rivalFraction;
    const char* showLine;
    const char* rivalLine;
    const char* verdict;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0, 0}, 3, 0, "rating =  3", "QVR Rating =  5", "QVR win the head to head!"},
      {{9, 9, 9, 9, 9, 9}, 6, 0.6f, "rating =  7", "QVR Rating =  7", "The head to head is tied!"},
      {{9, 9, 9, 9, 9, 9}, 6, 0.2f, "rating =  7", "QVR Rating =  6", "ZKP win the head to head!"},
      {{6, 6, 6, 6, 6, 0}, 3, 0.9f, "rating =  7", "QVR Rating =  7", "The head to head is tied!"},
      {{1, 0, 0, 0, 0, 0},
       3,
       0,
       "rating =  3.166667",
       "QVR Rating =  5",
       "QVR win the head to head!"},
      {{6, 0, 0, 0, 0, 0}, 4, 0, "rating =  5", "QVR Rating =  5", "The head to head is tied!"},
  };
  for (const Case& c : cases) {
    FakeGame game;
    game.state().rivalBasePopularity = 5;
    game.state().popularity = c.popularity;
    for (int k = 1; k <= 6; ++k)
      game.state().slot(k).stars = c.ratings[static_cast<std::size_t>(k - 1)];
    game.draws.scaled = {c.rivalFraction};
    game.draws.below = {0};
    game.io.keyboard.type(U"k");
    openCard(game.io.console, "", "");
    rateShow(game.game);
    // The single key wait gives one frame; its rows are show name, rating, rival show name, rival
    // rating and verdict.
    const testing::Frame& f = game.io.frames.frames.at(0);
    EXPECT_EQ(f.rows[1], c.showLine);
    EXPECT_EQ(f.rows[3], c.rivalLine);
    EXPECT_EQ(f.rows[4], c.verdict);
    // The card pads the number with five blanks that the screen does not have. substr(9) drops
    // "rating = " from the screen line and keeps the number with its sign blank.
    EXPECT_EQ(game.io.card.bytes.substr(game.io.card.bytes.rfind("rating = ")),
              "rating = " + std::string(5, ' ') + std::string(c.showLine).substr(9) + " \r\n");
  }
}

// The show rating and the new popularity are single-precision sums:
// 13 / 6 + 3 in floats is one step above the same sum in doubles.
TEST_F(AftermathTest, ShowRatingIsSinglePrecision) {
  // As a float, 13 / 6 is slightly too large; adding 3 falls halfway between two floats and goes
  // to the even, upper one. Both neighbours print as 5.166667, so the exact value is checked
  // through popularity, which keeps the rating after showRating is cleared.
  rate({3, 3, 3, 2, 1, 1});
  EXPECT_EQ(state().popularity, 0x1.4aaaacp+2f);
  EXPECT_EQ(g.io.console.screen().rowText(2), "rating =  5.166667");
}

// The change is the sum of the bands that hold, less the cost of 50000. At 2.5 that is 1000 +
// 100000 - 50000 = 51000, and at 5.5 it is 100000 + 1000000 - 50000 = 1050000. The bonus is added
// after the cap, so 5 with a bonus of 3 ends at 8, above the cap of 7.
TEST_F(AftermathTest, IncomeFollowsTheNewPopularity) {
  struct Case {
    float popularity;  // before the show; all six ratings are 0
    float bonus;
    float popularityAfter;
    std::int32_t change;
  };
  const Case cases[] = {
      {2.5f, 0, 2.5f, 51000}, {0, 0, 0, 51000},         {3, 0, 3, 60000},  {3.5f, 0, 3.5f, 50000},
      {5, 0, 5, 50000},       {5.5f, 0, 5.5f, 1050000}, {6, 0, 6, 950000}, {7, 0, 7, 950000},
      {9, 0, 7, 950000},      {5, 3, 8, 950000},        {2, 1, 3, 60000},  {2, 0.5f, 2.5f, 51000},
  };
  for (const Case& c : cases) {
    FakeGame game;
    game.state().rivalBasePopularity = 5;
    game.state().popularity = c.popularity;
    game.state().promotionBonus = c.bonus;
    game.state().money = 40000000;
    game.draws.scaled = {0};
    game.draws.below = {0};
    game.io.keyboard.type(U"k");
    openCard(game.io.console, "", "");
    rateShow(game.game);
    EXPECT_EQ(game.state().popularity, c.popularityAfter) << c.popularity << " + " << c.bonus;
    EXPECT_EQ(game.state().money - 40000000, c.change) << c.popularity << " + " << c.bonus;
    EXPECT_EQ(game.state().promotionBonus, 0);
    EXPECT_EQ(game.state().showRating, 0);
  }
}

// Income stops at the largest money value instead of wrapping; the cost is
// still taken off.
TEST_F(AftermathTest, IncomeNeverCarriesMoneyPastItsLargestValue) {
  // The limit applies to each band's income in turn, and the cost comes off last. From kMost -
  // 1100001 at 5.5, the two incomes reach kMost - 1 and the cost leaves kMost - 50001; one more at
  // the start reaches kMost exactly.
  struct Case {
    std::int32_t before;
    float popularity;
    std::int32_t after;
  };
  const Case cases[] = {
      {kMost - 1000000, 6, kMost - 50000},    {kMost - 999999, 6, kMost - 50000},
      {kMost - 10, 6, kMost - 50000},         {kMost, 5.5f, kMost - 50000},
      {kMost - 1100000, 5.5f, kMost - 50000}, {kMost - 1100001, 5.5f, kMost - 50001},
      {kMost, 2.5f, kMost - 50000},           {kMost - 1000001, 7, kMost - 50001},
  };
  for (const Case& c : cases) {
    FakeGame game;
    game.state().rivalBasePopularity = 5;
    game.state().popularity = c.popularity;
    game.state().money = c.before;
    game.draws.scaled = {0};
    game.draws.below = {0};
    game.io.keyboard.type(U"k");
    openCard(game.io.console, "", "");
    rateShow(game.game);
    EXPECT_EQ(game.state().money, c.after) << c.before;
  }
}

// A draw of 1 goes to 2, then 3.5, then 6.5; a draw of 2 joins at the second step. The result is
// assigned, not added, so an earlier 6.5 falls back to 0 on a draw of 0.
TEST_F(AftermathTest, RivalDriftIsZeroOrSixAndAHalfAndReplacesTheLastOne) {
  struct Case {
    float before;
    int draw;
    float after;
  };
  const Case cases[] = {{0, 0, 0}, {6.5f, 0, 0}, {0, 1, 6.5f}, {6.5f, 2, 6.5f}, {0, 2, 6.5f}};
  for (const Case& c : cases) {
    FakeGame game;
    game.state().rivalBasePopularity = 5;
    game.state().popularity = 3;
    game.state().rivalPopularityBonus = c.before;
    game.draws.scaled = {0.99f};
    game.draws.below = {c.draw};
    game.io.keyboard.type(U"k");
    openCard(game.io.console, "", "");
    rateShow(game.game);
    EXPECT_EQ(game.state().rivalPopularityBonus, c.after) << "draw " << c.draw;
    // The drift never enters the rival's rating, which rests on the base.
    EXPECT_EQ(game.state().rivalRating, 7);
    EXPECT_EQ(game.state().rivalBasePopularity, 5);
  }
}

// Popularity and money are settled before the key wait and the match ratings cleared after it, so
// a program that ends at the wait has the first done and not the second.
TEST_F(AftermathTest, RatingsAreClearedOnlyAfterTheKeyWait) {
  for (int k = 1; k <= 6; ++k) state().slot(k).stars = static_cast<float>(k);
  g.draws.scaled = {0};
  g.draws.below = {0};
  // No key: the input runs out at the wait and the program ends there.
  EXPECT_THROW(rateShow(g.game), ProgramEnd);
  EXPECT_EQ(state().slot(6).stars, 6);
  EXPECT_EQ(state().popularity, 6.5f);  // 21 / 6 + 3
  // 6.5 is not below 6, so only the 1000000 band pays, less the cost of 50000.
  EXPECT_EQ(state().money, 40000000 + 950000);

  // With a key the function runs to its end. Of a match slot only the stars are reset; the booked
  // name and match type stay.
  FakeGame again;
  for (int k = 1; k <= 6; ++k) again.state().slot(k).stars = 9;
  again.state().slot(2).side1 = "Brick Lowe";
  again.state().slot(2).matchType = "Cage";
  again.draws.scaled = {0};
  again.draws.below = {0};
  again.io.keyboard.type(U"k");
  rateShow(again.game);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(again.state().slot(k).stars, 0) << "match " << k;
  EXPECT_EQ(again.state().slot(2).side1, "Brick Lowe");
  EXPECT_EQ(again.state().slot(2).matchType, "Cage");
}

}  // namespace
}  // namespace zkp
