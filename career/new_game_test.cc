/*
 * Checks that a new game replaces what an earlier one left in the state, prints the welcome
 * dialogue on a cleared screen, and takes an empty name.
 */
#include <gtest/gtest.h>

#include "career/career.h"
#include "tests/fakes.h"

namespace zkp {
namespace {

using testing::FakeGame;

TEST(NewGameTest, WelcomeDialogueAndStartValues) {
  FakeGame g;
  // Leftovers of an earlier game: text setting, champion and money must be overwritten, while the
  // match type set on slot 3 must survive.
  g.state().matchText = "off";
  g.state().champion = "Somebody";
  g.state().money = -5;
  g.state().slot(3).matchType = "Cage";
  // The blanks around the name are cut, so "Ace" is stored; the second line only answers the
  // closing question.
  g.io.keyboard.type(U"  Ace \nwhatever\n");
  g.io.console.printText("old screen", kEndOfLine);
  EXPECT_EQ(newGame(g.game), Scene::Hub);
  EXPECT_EQ(g.io.text(),
            "Welcome to ZKP Pronoter\n"
            "What is your name?   Ace\n"
            "Welcome to Zenith Kombat Pro Ace!\n"
            "Press Return to continue? whatever\n");
  const GameState& s = g.state();
  EXPECT_EQ(s.promoterName, "Ace");
  EXPECT_EQ(s.money, 40000000);
  EXPECT_EQ(s.popularity, 3.0f);
  EXPECT_EQ(s.rivalBasePopularity, 5.0f);
  EXPECT_EQ(s.week, 1.0f);
  EXPECT_EQ(s.month, 1.0f);
  EXPECT_EQ(s.year, 2000.0f);
  EXPECT_EQ(s.monthName, "January");
  EXPECT_EQ(s.matchText, "on");
  EXPECT_EQ(s.champion, "Rex Danforth");
  EXPECT_EQ(s.slot(3).matchType, "Cage");  // the card's types outlive a game
}

TEST(NewGameTest, EmptyNameIsAccepted) {
  FakeGame g;
  // Two bare returns, one for the name and one for the closing question.
  g.io.keyboard.type(U"\n\n");
  newGame(g.game);
  EXPECT_EQ(g.io.console.screen().rowText(3), "Welcome to Zenith Kombat Pro !");
  EXPECT_EQ(g.state().promoterName, "");
}

}  // namespace
}  // namespace zkp
