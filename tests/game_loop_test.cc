#include "app/game_loop.h"

#include <gtest/gtest.h>

#include "career/career.h"
#include "tests/fakes.h"

namespace zkp {
namespace {

using testing::FakeGame;

TEST(GameLoopTest, HundredThousandScreensRunInAFlatLoop) {
  // Hub and champion screen, over and over: 100,000 screens in one game.
  // A loop that called screens from screens would exhaust the stack here.
  FakeGame g;
  g.io.keyboard.type(U"Ace\n\n");
  for (int i = 0; i < 50000; ++i) {
    g.io.keyboard.type(U"3\n");
    g.io.keyboard.press(Key::character(U'k'));
  }
  g.io.keyboard.type(U"5\n");
  runGame(g.game);
  EXPECT_TRUE(g.io.keyboard.keys.empty());
  EXPECT_EQ(g.io.frames.frames.back().reason, FrameReason::End);
  EXPECT_EQ(g.io.frames.frames.size(), 2u + 50000u * 2 + 1 + 1);
}

TEST(GameLoopTest, BankruptcyStartsANewGameInTheSameRun) {
  FakeGame g;
  g.io.keyboard.type(U"Ace\n\n");
  runScene(Scene::NewGame, g.game);
  g.state().money = -1;
  g.io.keyboard.type(U"k");
  EXPECT_EQ(runScene(Scene::Hub, g.game), Scene::NewGame);
  g.io.keyboard.type(U"Bea\n\n5\n");
  runGame(g.game, Scene::NewGame);
  EXPECT_EQ(g.state().promoterName, "Bea");
  EXPECT_EQ(g.state().money, 40000000);
}

}  // namespace
}  // namespace zkp
