#include "show/bout.h"

#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <string>
#include <string_view>

#include "show/bout_tables.h"
#include "show/card_file.h"
#include "show/title.h"

namespace zkp {
namespace bout {
namespace {

// One printed line: the items run together exactly as given, each through
// the console's line-fit rule on its own.
void printItems(Console& console, std::span<const std::string_view> items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    console.printText(items[i], i + 1 < items.size() ? kSemicolon : kEndOfLine);
  }
}

void printItems(Console& console, std::initializer_list<std::string_view> items) {
  printItems(console, std::span(items.begin(), items.size()));
}

std::string_view rowOf(std::span<const std::string> words, int row) {
  return words[static_cast<std::size_t>(row - 1)];
}

// The text a word names: its own, a side's or a row of a word table.
std::string_view textOf(const GameState& state, const Word& word, Side actor) {
  const std::string& a = state.bout.sideA;
  const std::string& b = state.bout.sideB;
  switch (word.from) {
    case Word::From::Text: return word.text;
    case Word::From::SideA: return a;
    case Word::From::SideB: return b;
    case Word::From::Actor: return actor == Side::A ? a : b;
    case Word::From::Other: return actor == Side::A ? b : a;
    case Word::From::Move: return rowOf(state.moveNames, word.row);
    case Word::From::Cage: return rowOf(state.cageWords, word.row);
    case Word::From::Ladder: return rowOf(state.ladderWords, word.row);
  }
  return {};
}

// As printItems, with each word's text looked up as it is printed.
void printLine(Game& game, const Line& line, Side actor) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    game.console.printText(textOf(game.state, line[i], actor),
                           i + 1 < line.size() ? kSemicolon : kEndOfLine);
  }
}

// Every kind starts alike; the key pressed after "Press a key to start" is
// taken by the first step that waits, so no wait is made here.
void startBout(Game& game, Kind kind) {
  if (kind == Kind::Ladder) game.state.ladderVisits = 0;
  game.console.clearScreen();
  game.console.printText("Press a key to start", kEndOfLine);
  game.state.moveNames = kMoveNames;
  if (kind == Kind::Cage) game.state.cageWords = kCageWords;
  if (kind == Kind::Ladder) game.state.ladderWords = kLadderWords;
}

int drawFor(Random& random, Draw draw) {
  return draw.oneTo ? random.drawOneTo(draw.n) : random.drawBelow(draw.n);
}

// A phase's rows are its draw's values in order, one each (the tables'
// test holds them to it), so a value's row is found by place.
const Outcome& outcomeOf(const Phase& phase, int value) {
  const auto row = static_cast<std::size_t>(value - (phase.draw.oneTo ? 1 : 0));
  assert(row < phase.outcomes.size() && phase.outcomes[row].value == value &&
         "every outcome of a phase's draw has its row");
  return phase.outcomes[row];
}

// Walks the table from the opening draw until a side wins; gives the winner.
Side walk(Game& game, const BoutTable& table) {
  PhaseId at = PhaseId::Opening;
  for (;;) {
    const Phase& phase = table.at(at);
    if (phase.onSecondVisit) {
      game.state.ladderVisits += 1;
      if (game.state.ladderVisits == 2) {
        at = *phase.onSecondVisit;
        continue;
      }
    }
    if (phase.waitsFirst) game.console.waitKey(KeyWait::Bout);
    const int value = drawFor(game.random, phase.draw);
    float& kept = at == PhaseId::Opening ? game.state.openingDraw : game.state.moveDraw;
    kept = static_cast<float>(value);
    const Outcome& outcome = outcomeOf(phase, value);
    printLine(game, outcome.line, phase.actor);
    if (outcome.waitsAfter) game.console.waitKey(KeyWait::Bout);
    if (outcome.next == PhaseId::ActorWins) return phase.actor;
    at = outcome.next;
  }
}

}  // namespace

void finishBout(Game& game, Kind kind, Side winner) {
  GameState& state = game.state;
  Console& console = game.console;
  const std::string& sideA = state.bout.sideA;
  const std::string& sideB = state.bout.sideB;
  const std::string& won = winner == Side::A ? sideA : sideB;
  const std::string& lost = winner == Side::A ? sideB : sideA;
  for (FinishStep step : finishSteps(kind, winner)) {
    switch (step) {
      case FinishStep::ClearScreen: console.clearScreen(); break;
      case FinishStep::ResultLine: printItems(console, {won, " def ", lost}); break;
      case FinishStep::CardResult: writeCardResult(console, won, lost); break;
      case FinishStep::CardQuotedResult: writeCardQuotedResult(console, won, lost); break;
      case FinishStep::Title:
        settleTitle(game, sideA, sideB, winner == Side::A, TitleWording::Bout);
        break;
      case FinishStep::KeyWait: console.waitKey(KeyWait::Bout); break;
    }
  }
}

}  // namespace bout

void runNarratedBout(Game& game, const MatchType& matchType) {
  const std::optional<bout::Kind> kind = bout::kindOf(matchType);
  assert(kind && "only the four bout kinds are narrated");
  if (!kind) return;
  bout::startBout(game, *kind);
  const bout::Side winner = bout::walk(game, bout::boutTable(*kind));
  const BoutSides& sides = game.state.bout;
  game.listener->matchDecided(game.state, sides.sideA, sides.sideB, winner == bout::Side::A, true);
  bout::finishBout(game, *kind, winner);
}

}  // namespace zkp
