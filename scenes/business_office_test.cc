/*
 * Drives the business office with typed keys on fake devices and checks the screens, the money and
 * the promotion bonus it leaves. Single visits call runBusinessOffice directly, while runFrom
 * chains office and hub screens for effects that show up on the hub. A typed string holds answers,
 * each ended by a line end, and a bare k for a key wait, so a wrong number of reads shows as keys
 * left over or an early ProgramEnd. A campaign changes money and bonus at once; popularity follows
 * when the hub is entered.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "career/career.h"
#include "office/office.h"
#include "scenes/game_loop.h"
#include "tests/fakes.h"

namespace zkp {
namespace {

using testing::FakeGame;
using testing::Frame;
using testing::frameText;

// Five rows, so the question stands on row 6 and a report starts on row 7, which the rowText
// checks rely on.
constexpr const char* kOfficeMenu =
    "ZKP Business\n"
    "1. Promote ZKP\n"
    "2. Money\n"
    "3. Popularity\n"
    "4. Exit\n";

// Runs the office and the hub's two entries as the game loop would, until
// another screen comes up or the keys run out. Gives the screens run, the
// one that stopped the run last.
std::vector<Scene> runFrom(Scene first, Game& game) {
  std::vector<Scene> trail;
  Scene s = first;
  try {
    for (;;) {
      // Recorded before it runs, so the trail also holds the screen during which the keys ran out,
      // and a screen outside the office and hub is listed without being run.
      trail.push_back(s);
      if (s != Scene::BusinessOffice && s != Scene::HubWithBonus && s != Scene::Hub) return trail;
      s = runScene(s, game);
    }
  } catch (const ProgramEnd&) {
  }
  return trail;
}

// The popularity line of every hub shown, in order.
std::vector<std::string> hubPopularityLines(const std::vector<Frame>& frames) {
  std::vector<std::string> lines;
  for (const Frame& f : frames) {
    // A hub is known by its title row in a frame taken while it waits for an answer; row index 2
    // is the popularity, below the title and the date. Frames of key waits, such as a campaign's
    // confirmation, are passed over.
    if (f.reason == FrameReason::Answer && f.rows[0] == "ZKP Promoter version 1.1") {
      lines.push_back(f.rows[2]);
    }
  }
  return lines;
}

struct OfficeFixture : ::testing::Test {
  // The tests count on these start values: money 40000000, popularity 3 and no promotion bonus.
  OfficeFixture() { setStartValues(g.state()); }
  FakeGame g;
};

TEST_F(OfficeFixture, MoneyReportStandsUnderTheMenu) {
  // Text from an earlier screen, which must be gone when the menu is drawn; the comparison below
  // covers the whole screen.
  g.io.console.printText("left over", kEndOfLine);
  g.io.keyboard.type(U"2\nk");
  EXPECT_EQ(runBusinessOffice(g.game), Scene::Hub);
  EXPECT_EQ(g.io.text(), std::string(kOfficeMenu) +
                             "what do you want to do? 2\n"
                             "you have $ 40000000\n");
  EXPECT_EQ(g.io.frames.frames.back().reason, FrameReason::Key);
  EXPECT_TRUE(g.io.keyboard.keys.empty());
}

// A number prints with a place for its sign, blank when positive: "$ 40000000" but "$-50000".
TEST_F(OfficeFixture, MoneyReportShowsADebtWithItsSign) {
  g.state().money = -50000;
  g.io.keyboard.type(U"2\nk");
  runBusinessOffice(g.game);
  EXPECT_EQ(g.io.console.screen().rowText(7), "you have $-50000");
}

TEST_F(OfficeFixture, PopularityReportStandsUnderTheMenu) {
  g.state().popularity = 3.5f;
  g.io.keyboard.type(U"3\nk");
  EXPECT_EQ(runBusinessOffice(g.game), Scene::Hub);
  EXPECT_EQ(g.io.text(),
            std::string(kOfficeMenu) +
                "what do you want to do? 3\n"
                "Your popularity is  3.5\n"
                "Our popularity is improving, our next aim is to catch up to the QVR!\n");
  EXPECT_EQ(g.io.frames.frames.back().reason, FrameReason::Key);
  EXPECT_TRUE(g.io.keyboard.keys.empty());
}

// Below 3, above 3 up to 5, and above that have a line each. 3.0001 shows that the test for
// exactly 3 has no tolerance, and 5 still belongs to the middle band. Exactly 3 has its own line,
// which is too long for one row and is tested separately.
TEST_F(OfficeFixture, PopularityBands) {
  struct Case {
    float popularity;
    const char* line;
  } cases[] = {
      {2.5f, "Our popularity has gone down since you joined, you must do better!"},
      {-1, "Our popularity has gone down since you joined, you must do better!"},
      {4.5f, "Our popularity is improving, our next aim is to catch up to the QVR!"},
      {3.0001f, "Our popularity is improving, our next aim is to catch up to the QVR!"},
      {5, "Our popularity is improving, our next aim is to catch up to the QVR!"},
      {5.5f, "You have done a great job here since you have took over, keep it up!"},
  };
  for (const Case& c : cases) {
    FakeGame fresh;
    fresh.state().popularity = c.popularity;
    fresh.io.keyboard.type(U"3\nk");
    runBusinessOffice(fresh.game);
    EXPECT_EQ(fresh.io.console.screen().rowText(8), c.line) << c.popularity;
    // An empty next row shows that one band's line was printed and that it fitted on its row.
    EXPECT_EQ(fresh.io.console.screen().rowText(9), "") << c.popularity;
  }
}

// The start popularity of 3 picks this line. Its first 80 characters fill row 8 and the other 7 go
// to row 9, so the cursor ends on row 10 rather than 9.
TEST_F(OfficeFixture, TheSameLineRunsOntoASecondRowAtColumn80) {
  g.io.keyboard.type(U"3\nk");
  runBusinessOffice(g.game);
  const Screen& screen = g.io.console.screen();
  EXPECT_EQ(screen.rowText(7), "Your popularity is  3");
  EXPECT_EQ(screen.rowText(8),
            "Our popularity is the same as it was when you took over, our next aim is to impr");
  EXPECT_EQ(screen.rowText(9), "ove it!");
  EXPECT_EQ(screen.row(), 10);
  EXPECT_EQ(screen.col(), 1);
}

TEST_F(OfficeFixture, ExitChangesNothingAndWaitsForNoKey) {
  g.io.keyboard.type(U"4\nk");
  // Hub and not HubWithBonus: leaving without a campaign must not add the bonus to popularity
  // again.
  EXPECT_EQ(runBusinessOffice(g.game), Scene::Hub);
  EXPECT_EQ(g.state().money, 40000000);
  EXPECT_EQ(g.state().promotionBonus, 0);
  EXPECT_EQ(g.io.keyboard.keys.size(), 1u);  // the "k" is still unread
}

TEST_F(OfficeFixture, CampaignMenuStandsUnderTheOfficeMenu) {
  g.io.keyboard.type(U"1\n2\nk");
  runBusinessOffice(g.game);
  const std::vector<Frame>& frames = g.io.frames.frames;
  ASSERT_GE(frames.size(), 3u);
  // The last frame is the confirmation's key wait, so the one before it shows the campaign menu
  // waiting for its answer.
  const Frame& asking = frames[frames.size() - 2];
  EXPECT_EQ(asking.reason, FrameReason::Answer);
  EXPECT_EQ(frameText(asking), std::string(kOfficeMenu) +
                                   "what do you want to do? 1\n"
                                   "What show do you want to promote ZKP on?\n"
                                   "1. ZKP live for free?\n"
                                   "2. Daytime Adverts for $500000\n"
                                   "3. Prime time adverts for $1000000\n"
                                   "which one?\n");
  // The confirmation comes on a cleared screen, and a key ends it.
  EXPECT_EQ(frames.back().reason, FrameReason::Key);
  EXPECT_EQ(g.io.text(), "The promotion campaign will start right away boss!\n");
  EXPECT_TRUE(g.io.keyboard.keys.empty());
}

// Every office answer but 2, 3 and 4 opens the campaign menu; every
// campaign answer but 2 and 3 buys the free campaign.
TEST_F(OfficeFixture, CampaignsByAnswer) {
  // clang-format off
  struct Case {
    // Answers are compared as typed numbers, without rounding: 2.5 at the office is not the money
    // report but opens the campaign menu, and 1.5 there is not the daytime campaign. An empty
    // campaign answer buys the free one.
    const char32_t* typed;  // office answer, campaign answer, key
    std::int32_t money;
    float bonus;
  } cases[] = {
      {U"1\n1\nk", 40000000, 0.5f},  {U"1\n2\nk", 39500000, 1.5f}, {U"1\n3\nk", 39000000, 3},
      {U"1\n0\nk", 40000000, 0.5f},  {U"1\n4\nk", 40000000, 0.5f}, {U"1\n1.5\nk", 40000000, 0.5f},
      {U"1\n-2\nk", 40000000, 0.5f}, {U"1\n\nk", 40000000, 0.5f},  {U"0\n3\nk", 39000000, 3},
      {U"5\n2\nk", 39500000, 1.5f},  {U"2.5\n2\nk", 39500000, 1.5f}, {U"-1\n3\nk", 39000000, 3},
  };
  // clang-format on
  for (const Case& c : cases) {
    FakeGame fresh;
    setStartValues(fresh.state());
    // A bonus already there shows that a campaign adds to it and does not replace it: the free one
    // gives 1 + 0.5 = 1.5.
    fresh.state().promotionBonus = 1;
    fresh.io.keyboard.type(c.typed);
    EXPECT_EQ(runBusinessOffice(fresh.game), Scene::HubWithBonus);
    EXPECT_EQ(fresh.state().money, c.money);
    EXPECT_EQ(fresh.state().promotionBonus, 1 + c.bonus);
    EXPECT_EQ(fresh.state().popularity, 3);  // the hub's entry adds the bonus
    EXPECT_TRUE(fresh.io.keyboard.keys.empty());
  }
}

TEST_F(OfficeFixture, TwoDaytimeCampaignsInARow) {
  // The 2 after the first k is the hub's answer that leads back to the office. Each visit costs
  // 500000 and adds 1.5, so two leave 39000000 and a bonus of 3.
  g.io.keyboard.type(U"1\n2\nk2\n1\n2\nk");
  runFrom(Scene::BusinessOffice, g.game);
  EXPECT_EQ(g.state().money, 39000000);
  EXPECT_EQ(g.state().promotionBonus, 3);
}

// Entering the hub with a bonus adds it to popularity, and the hub then shows popularity plus
// bonus. First visit: 3 + 0.5 = 3.5, shown as 4. The second raises the bonus to 1: 3.5 + 1 = 4.5,
// shown as 5.5.
TEST_F(OfficeFixture, FreeCampaignsCountTwiceOnTheHub) {
  g.io.keyboard.type(U"1\n1\nk2\n1\n1\nk");
  const std::vector<Scene> trail = runFrom(Scene::BusinessOffice, g.game);
  const std::vector<Scene> expected = {Scene::BusinessOffice, Scene::HubWithBonus, Scene::Hub,
                                       Scene::BusinessOffice, Scene::HubWithBonus, Scene::Hub};
  EXPECT_EQ(trail, expected);
  EXPECT_EQ(hubPopularityLines(g.io.frames.frames),
            (std::vector<std::string>{"Popularity =  4", "Popularity =  5.5"}));
  EXPECT_EQ(g.state().popularity, 4.5f);
  EXPECT_EQ(g.state().promotionBonus, 1);
}

TEST_F(OfficeFixture, AnUnaffordableCampaignIsBoughtAndTheHubDeclaresBankruptcy) {
  g.state().money = 500000;
  // The first k ends the confirmation, the second the hub's bankruptcy screen. runFrom stops
  // before NewGame runs, so the debt of 500000 - 1000000 can still be read.
  g.io.keyboard.type(U"1\n3\nkk");
  const std::vector<Scene> trail = runFrom(Scene::BusinessOffice, g.game);
  const std::vector<Scene> expected = {Scene::BusinessOffice, Scene::HubWithBonus, Scene::Hub,
                                       Scene::NewGame};
  EXPECT_EQ(trail, expected);
  EXPECT_EQ(g.state().money, -500000);
  // Bought and confirmed, with its key wait, before the hub found the debt.
  const std::vector<Frame>& frames = g.io.frames.frames;
  ASSERT_GE(frames.size(), 2u);
  EXPECT_EQ(frameText(frames[frames.size() - 2]),
            "The promotion campaign will start right away boss!\n");
  EXPECT_EQ(frames[frames.size() - 2].reason, FrameReason::Key);
}

// The price is taken with a floor at the smallest 32-bit value, as plain signed subtraction could
// overflow. A balance 1000000 above the floor lands exactly on it, one more leaves 1 above it, and
// the free campaign takes nothing even at the floor.
TEST_F(OfficeFixture, MoneyNearTheLeastValueStopsThereInsteadOfWrapping) {
  constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::int32_t money;
    const char32_t* typed;
    std::int32_t left;
  } cases[] = {
      {kLeast + 100, U"1\n3\nk", kLeast},
      {kLeast + 1000000, U"1\n3\nk", kLeast},
      {kLeast + 1000001, U"1\n3\nk", kLeast + 1},
      {kLeast, U"1\n2\nk", kLeast},
      {kLeast, U"1\n1\nk", kLeast},
  };
  for (const Case& c : cases) {
    FakeGame fresh;
    fresh.state().money = c.money;
    fresh.io.keyboard.type(c.typed);
    runBusinessOffice(fresh.game);
    EXPECT_EQ(fresh.state().money, c.left) << c.money;
  }
}

}  // namespace
}  // namespace zkp
