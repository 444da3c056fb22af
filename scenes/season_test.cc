// Whole seasons through the screens of a show's road: hub, booking, show,
// aftermath, calendar and the year-end review, on fakes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/career.h"
#include "scenes/game_loop.h"
#include "tests/fakes.h"

namespace zkp {
namespace {

using testing::FakeGame;
using testing::Frame;
using testing::frameText;

class SeasonTest : public ::testing::Test {
 protected:
  // Runs screens from `first` until the input runs out, keeping the order.
  void play(Scene first) {
    Scene next = first;
    try {
      while (next != Scene::Exit) {
        scenes.push_back(next);
        next = runScene(next, g.game);
      }
    } catch (const ProgramEnd&) {
    }
  }
  // One show from the hub: the menu answer, the booking (names in week 9),
  // the six matches' key waits and the aftermath's; its draws: quick
  // results the champion wins, every rating 0, the rival at 5, no drift.
  void queueShow(bool weekNine, const std::u32string& gimmick) {
    std::u32string keys = U"1\n";
    if (weekNine) keys += U"Year End Bash\nQVR Finale\n";
    for (int k = 1; k <= 5; ++k) keys += U"Brick Lowe\nDane Voss\n" + gimmick + U"\n";
    keys += U"Rory Vantassel\n" + gimmick + U"\n";
    keys += U"       ";
    g.io.keyboard.type(keys);
    for (int k = 1; k <= 6; ++k) {
      g.draws.below.push_back(0);
      g.draws.below.push_back(0);
    }
    g.draws.scaled.push_back(0);
    g.draws.below.push_back(0);
  }
  int count(Scene scene) const {
    int n = 0;
    for (Scene s : scenes) n += s == scene ? 1 : 0;
    return n;
  }
  const Frame& lastFrameWith(const std::string& text) const {
    for (auto it = g.io.frames.frames.rbegin(); it != g.io.frames.frames.rend(); ++it) {
      for (const std::string& row : it->rows) {
        if (row.find(text) != std::string::npos) return *it;
      }
    }
    static const Frame none{FrameReason::End, 0, 0, std::vector<std::string>(25)};
    ADD_FAILURE() << "no frame shows " << text;
    return none;
  }

  FakeGame g;
  std::vector<Scene> scenes;
};

// Match text "off": 108 shows make a year; the review after the ninth show
// of December keeps a popularity of 3, and the hub opens January 2001.
TEST_F(SeasonTest, AYearOfShowsEndsInTheReviewAndANewYear) {
  setStartValues(g.state());
  g.state().promoterName = "Ace";
  g.state().matchText = "off";
  for (int show = 1; show <= 108; ++show) queueShow(show % 9 == 0, U"n");
  g.io.keyboard.type(U"r");  // the review's key wait
  play(Scene::Hub);

  EXPECT_EQ(count(Scene::RateShow), 108);
  EXPECT_EQ(count(Scene::YearEndReview), 1);
  ASSERT_GE(scenes.size(), 3u);
  EXPECT_EQ(scenes[scenes.size() - 3], Scene::YearEndReview);
  EXPECT_TRUE(g.io.keyboard.keys.empty());
  EXPECT_TRUE(g.draws.below.empty());

  EXPECT_EQ(frameText(lastFrameWith("Your popularity is")),
            "Year End Bash\n"
            "rating =  3\n"
            "QVR Finale\n"
            "QVR Rating =  5\n"
            "QVR win the head to head!\n"
            "Your popularity is  3\n"
            "Our popularity is the same as it was when you took over,you must improve it next\n"
            " year!\n");
  EXPECT_EQ(frameText(g.io.frames.frames.back()),
            "ZKP Promoter version 1.1\n"
            "January  2001\n"
            "Popularity =  3\n"
            "QVR Popularity =  5\n"
            "1. Run new card\n"
            "2. ZKP Business\n"
            "3. Champions\n"
            "4. Options\n"
            "5. Exit game\n"
            "What do you want to go to?\n");
  const GameState& s = g.state();
  EXPECT_EQ(s.year, 2001);
  EXPECT_EQ(s.month, 1);
  EXPECT_EQ(s.week, 1);
  EXPECT_EQ(s.monthName, "January");
  EXPECT_EQ(s.money, 40000000 + 108 * 60000);
  EXPECT_EQ(s.champion, "Rex Danforth");
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(s.slot(k).matchType, "standard");
  // Only week 9 names the show; the year's last card is that show's.
  EXPECT_EQ(s.showName, "Year End Bash");
  EXPECT_EQ(g.io.card.bytes.substr(0, 13), "Year End Bash");
}

// The last show of a year leaves popularity at 2.5: the board fires the
// player and a new game starts at January 2000. The match types were
// never set, so match text "on" still gives quick results.
TEST_F(SeasonTest, PopularityBelowThreeAtTheReviewStartsANewGame) {
  setStartValues(g.state());
  g.state().promoterName = "Ace";
  g.state().week = 9;
  g.state().month = 12;
  g.state().monthName = "December";
  g.state().year = 2003;
  g.state().popularity = 2.5f;
  g.state().money = 1234;
  g.state().champion = "Nightjar";
  queueShow(true, U"");
  g.io.keyboard.type(
      U"r"
      U"Bo\n\n");  // the review's key, the new game's answers
  play(Scene::Hub);

  EXPECT_EQ(count(Scene::YearEndReview), 1);
  EXPECT_EQ(count(Scene::NewGame), 1);
  const Frame& review = lastFrameWith("Your popularity is");
  EXPECT_EQ(review.rows[5], "Your popularity is  2.5");
  EXPECT_EQ(review.rows[6], "Our popularity has gone down since you joined, you're fired!!");
  EXPECT_EQ(review.rows[7], "");
  EXPECT_EQ(frameText(g.io.frames.frames.back()).substr(0, 55),
            "ZKP Promoter version 1.1\nJanuary  2000\nPopularity =  3\n");
  const GameState& s = g.state();
  EXPECT_EQ(s.year, 2000);
  EXPECT_EQ(s.month, 1);
  EXPECT_EQ(s.week, 1);
  EXPECT_EQ(s.money, 40000000);
  EXPECT_EQ(s.popularity, 3);
  EXPECT_EQ(s.promoterName, "Bo");
  EXPECT_EQ(s.champion, "Rex Danforth");
}

}  // namespace
}  // namespace zkp
