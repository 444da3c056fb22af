// The bout tables as a whole: every draw outcome has its row and leads
// somewhere, and with the real generator the kinds end and share out
// their wins as they should.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "show/bout.h"
#include "show/bout_tables.h"
#include "tests/fakes.h"

namespace zkp {
namespace {

using bout::Kind;
using bout::PhaseId;

const Kind kKinds[] = {Kind::Standard, Kind::Cage, Kind::Table, Kind::Ladder};

TEST(BoutTables, EveryOutcomeHasOneRowAndEveryRowLeadsToAPhase) {
  for (Kind kind : kKinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    const bout::BoutTable& table = bout::boutTable(kind);
    std::set<PhaseId> reached = {PhaseId::Opening};
    std::vector<PhaseId> todo = {PhaseId::Opening};
    bool canEnd = false;
    while (!todo.empty()) {
      const PhaseId id = todo.back();
      todo.pop_back();
      ASSERT_TRUE(table.contains(id)) << static_cast<int>(id);
      const bout::Phase& phase = table.at(id);
      const int first = phase.draw.oneTo ? 1 : 0;
      std::vector<int> values;
      for (const bout::Outcome& o : phase.outcomes) values.push_back(o.value);
      std::vector<int> expected;
      for (int v = first; v < first + phase.draw.n; ++v) expected.push_back(v);
      EXPECT_EQ(values, expected) << "phase " << static_cast<int>(id);
      std::vector<PhaseId> next;
      for (const bout::Outcome& o : phase.outcomes) next.push_back(o.next);
      if (phase.onSecondVisit) next.push_back(*phase.onSecondVisit);
      for (PhaseId n : next) {
        if (n == PhaseId::ActorWins)
          canEnd = true;
        else if (reached.insert(n).second)
          todo.push_back(n);
      }
    }
    EXPECT_TRUE(canEnd);
    EXPECT_EQ(reached.size(), table.size()) << "a phase no row leads to";
  }
}

// Many bouts with the real generator, the clock moving on 37 hundredths at
// every reading from noon: a fixed sequence, so the counts are fixed too.
class BoutOdds : public ::testing::Test {
 protected:
  // Side A's share of `bouts` bouts of `matchType`.
  double sideAShare(const MatchType& matchType, int bouts) {
    int sideAWins = 0;
    for (int i = 0; i < bouts; ++i) {
      game.state.bout = {"Ace", "Bob"};
      game.state.champion = "Ace";  // moves to Bob when Bob wins
      // Readings and keys to spare: a bout that used them all would end the
      // program or see the clock stand still.
      feedClock(kSpare);
      if (keyboard.keys.size() < kSpare) keyboard.type(std::u32string(kSpare, U'x'));
      const int before = clock.readings;
      runNarratedBout(game, matchType);
      EXPECT_LT(clock.readings - before, static_cast<int>(kSpare)) << "bout " << i << " ran on";
      if (game.state.champion == "Ace") ++sideAWins;
    }
    return static_cast<double>(sideAWins) / bouts;
  }

  static constexpr std::size_t kSpare = 2000;

  void feedClock(std::size_t readings) {
    while (clock.sequence.size() < readings) {
      hundredths_ = (hundredths_ + 37) % kHundredthsPerDay;
      clock.sequence.push_back(timeOfDayAt(hundredths_));
    }
  }

  // No frames are kept: thousands of bouts would make millions of rows.
  testing::FakeKeyboard keyboard;
  testing::FakeDisplay display;
  testing::MemoryCardStore store;
  Console console{{keyboard, display, store, nullptr}};
  testing::FakeClock clock;
  Random random{clock};
  Game game{GameState{}, console, random};

 private:
  std::int64_t hundredths_ = hundredthsOfDay({12, 0, 0, 0});
};

TEST_F(BoutOdds, StandardTableAndLadderAreEvenTheCageFavoursSideA) {
  console.openCard();
  const int bouts = 1000;
  const double standard = sideAShare("standard", bouts);
  const double table = sideAShare("Table", bouts);
  const double ladder = sideAShare("Ladder", bouts);
  const double cage = sideAShare("Cage", bouts);
  EXPECT_NEAR(standard, 0.5, 0.06);
  EXPECT_NEAR(table, 0.5, 0.06);
  EXPECT_NEAR(ladder, 0.5, 0.06);
  // Every block in the cage leads to side A's escape: about two wins in three.
  EXPECT_NEAR(cage, 0.68, 0.06);
}

}  // namespace
}  // namespace zkp
