// How the bouts end: finishBout's steps by kind and winner, the title
// rules, and the card lines a show of narrated bouts leaves.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "show/bout_tables.h"
#include "show/bout_test_rig.h"
#include "show/card_file.h"

namespace zkp {
namespace {

using bout::Kind;
using bout::Side;
using testing::below;
using testing::BoutRig;
using testing::oneTo;

// The winner's name is padded to the next 14-column zone.
const std::string kCardAce = "Ace" + std::string(11, ' ') + " def Bob\r\n";
const std::string kCardBob = "Bob" + std::string(11, ' ') + " def Ace\r\n";
const std::string kQuotedAce = "\"Ace\",\" def \",\"Bob\"\r\n";
const std::string kQuotedBob = "\"Bob\",\" def \",\"Ace\"\r\n";
const std::string kDefence = "A succsesful title defence for Ace\n";
const std::string kNewChampion = "We have a new champion Bobis the new Champion!\n";

struct FinishCase {
  Kind kind;
  Side winner;
  std::string atWait;      // the screen and cursor at the key wait
  std::string cardAtWait;  // what the card holds by then
  std::string screen;      // the screen at the end
  std::string card;        // the card at the end
};

void PrintTo(const FinishCase& c, std::ostream* os) {
  *os << "kind " << static_cast<int>(c.kind) << ", side " << static_cast<int>(c.winner);
}

class FinishSteps : public ::testing::TestWithParam<FinishCase> {
 protected:
  // Side A (Ace) is the champion; one line of narration stands on screen.
  static void setUp(BoutRig& rig) {
    rig.game.state.bout = {"Ace", "Bob"};
    rig.game.state.champion = "Ace";
    rig.console.printText("narration", kEndOfLine);
  }
};

// With no key to take, the program ends at the key wait and the card keeps
// what was written before it: that shows where the wait stands.
TEST_P(FinishSteps, StepsInTheKindsOrder) {
  const FinishCase& c = GetParam();
  BoutRig stopped;
  setUp(stopped);
  stopped.keyboard.keys.clear();
  EXPECT_THROW(bout::finishBout(stopped.game, c.kind, c.winner), ProgramEnd);
  ASSERT_EQ(stopped.frames.size(), 1u);
  EXPECT_EQ(stopped.frames[0], c.atWait);
  EXPECT_EQ(stopped.store.bytes, c.cardAtWait);

  BoutRig rig;
  setUp(rig);
  bout::finishBout(rig.game, c.kind, c.winner);
  EXPECT_EQ(rig.keys(), 1);
  EXPECT_EQ(rig.screen(), c.screen);
  EXPECT_EQ(rig.card(), c.card);
}

std::string finishCaseName(const ::testing::TestParamInfo<FinishCase>& param) {
  const char* kinds[] = {"Standard", "Cage", "Table", "Ladder"};
  return std::string(kinds[static_cast<int>(param.param.kind)]) +
         (param.param.winner == Side::A ? "_SideA" : "_SideB");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(ByKind, FinishSteps, ::testing::Values(
    FinishCase{Kind::Standard, Side::A, "Ace def Bob\n" + kDefence + "@3,1", kCardAce,
               "Ace def Bob\n" + kDefence, kCardAce},
    FinishCase{Kind::Standard, Side::B, "narration\nBob def Ace\n" + kNewChampion + "@4,1",
               kCardBob, "narration\nBob def Ace\n" + kNewChampion, kCardBob},
    FinishCase{Kind::Cage, Side::A, "Ace def Bob\n" + kDefence + "@3,1", kCardAce,
               "Ace def Bob\n" + kDefence, kCardAce},
    FinishCase{Kind::Cage, Side::B, "narration\nBob def Ace\n" + kNewChampion + "@4,1",
               kCardBob, "narration\nBob def Ace\n" + kNewChampion, kCardBob},
    FinishCase{Kind::Table, Side::A, "Ace def Bob\n" + kDefence + "@3,1",
               kCardAce + kQuotedAce, "Ace def Bob\n" + kDefence, kCardAce + kQuotedAce},
    FinishCase{Kind::Table, Side::B, "narration\nBob def Ace\n" + kNewChampion + "@4,1",
               kCardBob + kQuotedBob, "narration\nBob def Ace\n" + kNewChampion,
               kCardBob + kQuotedBob},
    // The ladder's side-A win waits before its card line and its defence.
    FinishCase{Kind::Ladder, Side::A, "Ace def Bob\n@2,1", "", "Ace def Bob\n" + kDefence,
               kCardAce},
    FinishCase{Kind::Ladder, Side::B, "narration\nBob def Ace\n" + kNewChampion + "@4,1",
               kCardBob, "narration\nBob def Ace\n" + kNewChampion, kCardBob}),
    finishCaseName);
// clang-format on

// The shortest bout of each kind that a given side wins.
std::vector<int> quickWin(const char* kind, Side winner) {
  const int pin = winner == Side::A ? 11 : 12;
  const std::string k = kind;
  const int last = k == "standard" ? 3 : k == "Cage" ? 2 : 1;
  return {below(1), oneTo(14), oneTo(pin), oneTo(last)};
}

struct TitleCase {
  const char* name;
  const char* champion;
  const char* sideA;
  const char* sideB;
  Side winner;
  const char* championAfter;
  std::vector<std::string> titleLines;
};

using TitleParam = std::tuple<const char*, TitleCase>;
class TitleRules : public ::testing::TestWithParam<TitleParam> {};

// Test listings name a case by its kind and name, not by its bytes.
void PrintTo(const TitleParam& p, std::ostream* os) {
  *os << std::get<0>(p) << " " << std::get<1>(p).name;
}

std::string titleCaseName(const ::testing::TestParamInfo<TitleParam>& param) {
  return std::string(std::get<0>(param.param)) + "_" + std::get<1>(param.param).name;
}

TEST_P(TitleRules, OnlySideAIsComparedWithTheChampion) {
  const auto& [kind, c] = GetParam();
  BoutRig rig;
  rig.game.state.champion = c.champion;
  rig.run(kind, c.sideA, c.sideB, quickWin(kind, c.winner));
  EXPECT_EQ(rig.game.state.champion, c.championAfter);
  std::vector<std::string> titleLines;
  for (const std::string& row : rig.trace) {
    if (row.starts_with("A succsesful") || row.starts_with("We have")) titleLines.push_back(row);
  }
  EXPECT_EQ(titleLines, c.titleLines);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EveryKind, TitleRules, ::testing::Combine(
    ::testing::Values("standard", "Cage", "Table", "Ladder"), ::testing::Values(
    TitleCase{"ChampionAsSideAWins", "Rex Danforth", "Rex Danforth", "Rory Vantassel", Side::A,
              "Rex Danforth", {"A succsesful title defence for Rex Danforth"}},
    TitleCase{"ChampionAsSideALoses", "Rex Danforth", "Rex Danforth", "Rory Vantassel",
              Side::B, "Rory Vantassel",
              {"We have a new champion Rory Vantasselis the new Champion!"}},
    TitleCase{"ChampionAsSideBWins", "Rex Danforth", "Rory Vantassel", "Rex Danforth", Side::B,
              "Rex Danforth", {}},
    TitleCase{"ChampionAsSideBLoses", "Rex Danforth", "Rory Vantassel", "Rex Danforth",
              Side::A, "Rex Danforth", {}},
    TitleCase{"OtherCaseLoses", "rex danforth", "Rex Danforth", "Rory Vantassel", Side::B,
              "rex danforth", {}},
    TitleCase{"OtherCaseWins", "rex danforth", "Rex Danforth", "Rory Vantassel", Side::A,
              "rex danforth", {}},
    TitleCase{"SameNameOnBothSides", "Rex", "Rex", "Rex", Side::B, "Rex",
              {"We have a new champion Rexis the new Champion!"}},
    TitleCase{"ChampionNotBooked", "Rex", "Ace", "Bob", Side::B, "Rex", {}})),
    titleCaseName);
// clang-format on

// A show of six narrated matches, match 3 a table bout, as its card file
// records it byte for byte.
TEST(NarratedShowCard, HoldsEveryResultRatingAndTheTableLineByteForByte) {
  struct Match {
    const char* type;
    const char* sideA;
    const char* sideB;
    Side winner;
    float rating;
  };
  const Match matches[] = {
      {"standard", "Brick Lowe", "KVX", Side::A, 3},
      {"standard", "Dane Voss", "Lon Tarry", Side::B, 5},
      {"Table", "Nightjar", "Marco Sledd", Side::A, 2},
      {"standard", "Sgt Rampart", "Axel Thornby", Side::B, 6},
      {"standard", "Neil Brackett", "Dirk Malvern", Side::A, 1},
      {"standard", "Rex Danforth", "Rory Vantassel", Side::A, 1},
  };
  BoutRig rig;
  rig.store.bytes = std::string(400, 'z');  // an earlier, longer card
  rig.game.state.champion = "Rex Danforth";
  openCard(rig.console, "ZKP Monday Blitz", "Ace");
  for (const Match& m : matches) {
    rig.run(m.type, m.sideA, m.sideB, quickWin(m.type, m.winner));
    writeCardRating(rig.console, m.rating);
  }
  closeCard(rig.console, 6);

  const auto sp = [](int n) { return std::string(static_cast<std::size_t>(n), ' '); };
  // clang-format off
  const std::string expected =
      "ZKP Monday Blitz" + sp(12) + " 0  0 " + sp(8) + "Ace" + sp(11) + "Brick Lowe" + sp(4) +
      " def KVX\r\n"
      " 3 \r\n"
      "Lon Tarry" + sp(5) + " def Dane Voss\r\n"
      " 5 \r\n"
      "Nightjar" + sp(6) + " def Marco Sledd\r\n"
      "\"Nightjar\",\" def \",\"Marco Sledd\"\r\n"
      " 2 \r\n"
      "Axel Thornby" + sp(2) + " def Sgt Rampart\r\n"
      " 6 \r\n"
      "Neil Brackett" + sp(1) + " def Dirk Malvern\r\n"
      " 1 \r\n"
      "Rex Danforth" + sp(2) + " def Rory Vantassel\r\n"
      " 1 \r\n"
      "rating = " + sp(5) + " 6 \r\n";
  // clang-format on
  EXPECT_EQ(rig.store.bytes, expected);
  EXPECT_EQ(rig.game.state.champion, "Rex Danforth");
}

}  // namespace
}  // namespace zkp
