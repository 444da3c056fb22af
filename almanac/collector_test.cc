/*
 * Feeds a Collector the calls that a game makes and checks the Almanac it builds. The fixture
 * opens one game before each test, and runShow reports a card match by match, keeping the state's
 * cursor and champion in step with the reports. One test lets yearEndReview report the ending
 * itself through the game's listener; the others call the collector directly.
 */
#include "almanac/collector.h"

#include <gtest/gtest.h>

#include "career/career.h"
#include "tests/fakes.h"

namespace zkp {
namespace {

using testing::FakeGame;

class CollectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.game.listener = &collector;
    // The start values go in first, because gameStarted reads the opening champion from the state.
    setStartValues(f.state());
    collector.gameStarted(f.state());
  }

  // One show of six matches, each reported as the sequencer reports it;
  // `title` gives each match's title step.
  void runShow(std::initializer_list<TitleOutcome> titles, float rating) {
    GameState& s = f.state();
    int k = 0;
    for (TitleOutcome t : titles) {
      // The cursor has to be set before the reports: the collector takes the slot from it and
      // later matches titles and ratings against it.
      s.boutCursor = static_cast<float>(++k);
      // The champion is on side 1 of match 6, so D in last place is a defence by whoever holds the
      // title by then.
      const std::string side1 = k == 6 ? s.champion : "A" + std::to_string(k);
      const std::string side2 = "B" + std::to_string(k);
      // A change of title is always a win for side 2, which makes the new champion "B" and the
      // match number.
      const bool side1Won = t != TitleOutcome::Changed;
      collector.matchDecided(s, side1, side2, side1Won, true);
      if (t == TitleOutcome::Changed) s.champion = side2;
      if (t != TitleOutcome::None) collector.titleSettled(s, t == TitleOutcome::Changed);
      // The rating equals the slot, so a rating put on the wrong match would show.
      collector.matchRated(s, static_cast<float>(k));
    }
    collector.showRated(s, rating);
  }

  FakeGame f;
  Collector collector;
};

constexpr TitleOutcome N = TitleOutcome::None;
constexpr TitleOutcome D = TitleOutcome::Defended;
constexpr TitleOutcome C = TitleOutcome::Changed;

// Firing cannot be reached in play (popularity never falls below its
// start), so the state is set for it.
TEST_F(CollectorTest, AFiringEndsTheGameAndClosesItsReign) {
  runShow({N, N, N, N, N, D}, 4);
  GameState& s = f.state();
  s.popularity = 2.5f;
  s.month = 13;
  f.io.keyboard.type(U" ");
  EXPECT_EQ(yearEndReview(f.game), Scene::NewGame);
  // A reference to the collector's own almanac, so it also shows what the calls further down add.
  const Almanac& a = collector.almanac();
  ASSERT_EQ(a.reviews.size(), 1u);
  EXPECT_EQ(a.reviews[0].year, 2000);
  EXPECT_EQ(a.reviews[0].popularity, 2.5f);
  EXPECT_EQ(a.reviews[0].text, "Our popularity has gone down since you joined, you're fired!!");
  ASSERT_EQ(a.games.size(), 1u);
  EXPECT_EQ(a.games[0].end, GameEnd::Fired);
  ASSERT_EQ(a.reigns.size(), 1u);
  EXPECT_EQ(a.reigns[0].toShow, 1);
  EXPECT_EQ(a.reigns[0].defences, 1);
  EXPECT_FALSE(a.reigns[0].lostTo);

  // The next game opens a reign of its own, one before its first show.
  setStartValues(s);
  collector.gameStarted(s);
  collector.programEnded(EndCause::InputEnded);
  ASSERT_EQ(a.games.size(), 2u);
  EXPECT_EQ(a.games[1].firstShow, 2);
  EXPECT_EQ(a.games[1].lastShow, 1);
  EXPECT_EQ(a.games[1].end, GameEnd::Running);
  EXPECT_EQ(a.reigns.back().fromShow, 1);
  EXPECT_FALSE(a.reigns.back().toShow);
}

TEST_F(CollectorTest, ReignsFollowEveryChangeAndCountDefences) {
  // B3 takes the title in match 3 and is then side 1 of match 6, which gives the second reign its
  // one defence. In show 2 the same champion loses match 6 to B6.
  runShow({N, N, C, N, N, D}, 5);  // the champion lost match 3 as side 1
  runShow({N, N, N, N, N, C}, 6);
  const Almanac& a = collector.almanac();
  ASSERT_EQ(a.reigns.size(), 3u);
  EXPECT_EQ(a.reigns[0].champion, "Rex Danforth");
  EXPECT_EQ(a.reigns[0].fromShow, 0);
  EXPECT_EQ(a.reigns[0].toShow, 1);
  EXPECT_EQ(a.reigns[0].lostTo, "B3");
  EXPECT_EQ(a.reigns[0].lostIn->slot, 3);
  EXPECT_EQ(a.reigns[1].champion, "B3");
  EXPECT_EQ(a.reigns[1].defences, 1);
  EXPECT_EQ(a.reigns[1].toShow, 2);
  EXPECT_EQ(a.reigns[1].lostTo, "B6");
  EXPECT_EQ(a.reigns[2].fromShow, 2);
  EXPECT_FALSE(a.reigns[2].toShow);
  EXPECT_EQ(a.shows[1].matches[5].title, TitleOutcome::Changed);
  EXPECT_EQ(a.shows[1].matches[5].rating, 6);
}

TEST_F(CollectorTest, AShowCutShortLeavesNoTrace) {
  GameState& s = f.state();
  s.boutCursor = 1;
  collector.matchDecided(s, s.champion, "Ace", false, true);
  // The title change is reported, but showRated never follows, so the opening reign must remain
  // the only one.
  collector.titleSettled(s, true);
  collector.programEnded(EndCause::InputEnded);
  const Almanac& a = collector.almanac();
  EXPECT_TRUE(a.shows.empty());
  ASSERT_EQ(a.reigns.size(), 1u);
  EXPECT_EQ(a.games[0].end, GameEnd::Running);
}

TEST_F(CollectorTest, TheProgramsEndNamesHowTheLastGameEnded) {
  const struct {
    EndCause cause;
    GameEnd end;
  } cases[] = {{EndCause::Break, GameEnd::Left},
               {EndCause::Program, GameEnd::Left},
               {EndCause::Fault, GameEnd::Fault},
               {EndCause::InputEnded, GameEnd::Running}};
  for (const auto& c : cases) {
    // A new collector for each cause, because a game that is closed keeps its first ending.
    Collector fresh;
    fresh.gameStarted(f.state());
    fresh.programEnded(c.cause);
    EXPECT_EQ(fresh.almanac().games.at(0).end, c.end) << static_cast<int>(c.cause);
  }
  // A game that ended by itself keeps its end.
  collector.gameEnded(f.state(), GameEnd::Bankrupt);
  collector.programEnded(EndCause::InputEnded);
  EXPECT_EQ(collector.almanac().games[0].end, GameEnd::Bankrupt);
}

}  // namespace
}  // namespace zkp
