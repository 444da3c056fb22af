/*
 * Checks the hub's status lines, its choice of next scene, the bankruptcy limit, the bonus sums,
 * and the champion and exit screens. Input is typed into the fake keyboard before each call, and
 * the results are read from the returned Scene, the fake screen and the count of keys taken.
 */
#include <gtest/gtest.h>

#include "career/career.h"
#include "tests/fakes.h"

namespace zkp {
namespace {

using testing::FakeGame;

// Starts each test from the values of a new career, so the bankruptcy check passes unless a test
// lowers the money.
struct HubFixture : ::testing::Test {
  HubFixture() { setStartValues(g.state()); }
  FakeGame g;
};

TEST_F(HubFixture, StatusAndMenuFromTheStartValues) {
  g.io.keyboard.type(U"3\n");
  EXPECT_EQ(enterHub(g.game), Scene::Champion);
  EXPECT_EQ(g.io.text(),
            "ZKP Promoter version 1.1\n"
            "January  2000\n"
            "Popularity =  3\n"
            "QVR Popularity =  5\n"
            "1. Run new card\n"
            "2. ZKP Business\n"
            "3. Champions\n"
            "4. Options\n"
            "5. Exit game\n"
            "What do you want to go to? 3\n");
}

TEST_F(HubFixture, AnswersHandOverToTheirScreens) {
  // clang-format off
  struct Case {
    // Fractions, negatives and a bare return count as answers and book a show. "x" is no number,
    // so the question takes the next line, 4.
    const char32_t* typed;
    Scene next;
  } cases[] = {
      {U"1\n", Scene::BookShow},  {U"2\n", Scene::BusinessOffice}, {U"3\n", Scene::Champion},
      {U"4\n", Scene::Options},   {U"5\n", Scene::ExitGame},       {U"0\n", Scene::BookShow},
      {U"6\n", Scene::BookShow},  {U"2.5\n", Scene::BookShow},     {U"-1\n", Scene::BookShow},
      {U"\n", Scene::BookShow},   {U"x\n4\n", Scene::Options},
  };
  // clang-format on
  for (const Case& c : cases) {
    // A new game for each case keeps the typed keys and screen of one case out of the next.
    FakeGame fresh;
    setStartValues(fresh.state());
    fresh.io.keyboard.type(c.typed);
    EXPECT_EQ(enterHub(fresh.game), c.next);
  }
}

TEST_F(HubFixture, BankruptcyBelowZeroOnly) {
  g.state().money = 0;
  g.io.keyboard.type(U"1\n");
  EXPECT_EQ(enterHub(g.game), Scene::BookShow);

  FakeGame broke;
  setStartValues(broke.state());
  broke.state().money = -1;
  // Old text on the screen shows that the hub clears it: only the notice may remain.
  broke.io.console.printText("left over", kEndOfLine);
  broke.io.keyboard.type(U"k");
  EXPECT_EQ(enterHub(broke.game), Scene::NewGame);
  EXPECT_EQ(broke.io.text(), "ZKP is now bankrupt, you're fired!\n");
  EXPECT_EQ(broke.io.frames.frames.back().reason, FrameReason::Key);
}

TEST_F(HubFixture, CampaignBonusCountsTwiceOnTheStatusLine) {
  // Popularity becomes 3 + 0.5 = 3.5, and the status line adds the bonus once more: 3.5 + 0.5 = 4.
  g.state().promotionBonus = 0.5f;
  EXPECT_EQ(enterHubWithBonus(g.game), Scene::Hub);
  g.io.keyboard.type(U"1\n");
  enterHub(g.game);
  EXPECT_EQ(g.io.console.screen().rowText(3), "Popularity =  4");
  // The full 1.0 is added to 3.5, giving 4.5, and the line shows 4.5 + 1.0 = 5.5.
  g.state().promotionBonus = 1.0f;  // a second campaign worth 0.5
  enterHubWithBonus(g.game);
  g.io.keyboard.type(U"1\n");
  enterHub(g.game);
  EXPECT_EQ(g.io.console.screen().rowText(3), "Popularity =  5.5");
}

TEST_F(HubFixture, ChampionScreenShowsTheHolderAndWaits) {
  g.state().champion = "Gideon Pratt";
  // A named key ends the wait just as a typed character does.
  g.io.keyboard.press(Key::named(KeyName::Down));
  EXPECT_EQ(showChampion(g.game), Scene::Hub);
  EXPECT_EQ(g.io.text(), "The world Champion is....\nGideon Pratt\n");
  EXPECT_EQ(g.io.keyboard.taken, 1);
}

TEST_F(HubFixture, ExitPrintsTheFarewellUnderTheMenuAndEnds) {
  g.io.keyboard.type(U"5\n");
  enterHub(g.game);
  EXPECT_THROW(exitGame(g.game), ProgramEnd);
  // Status, menu and question fill rows 1 to 10. The farewell is exactly 80 characters long and so
  // fits on row 11.
  EXPECT_EQ(g.io.console.screen().rowText(11),
            "Thanks for playing, plese visit www.quillongames.example for more Quillon Games!");
  EXPECT_EQ(g.io.keyboard.taken, 2);  // no key wait
}

}  // namespace
}  // namespace zkp
