#include "scenes/game_loop.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zkp
