#include "show/bout.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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

// Every text a line's words can name, each at its own place: the word's own
// text (place 0, set as the word is looked up), the two sides, then the rows
// of the bout's word tables. A word's place is where its kind's texts begin
// (the actor's side or the other's, for those two) plus its row, so every
// word is one look-up, with no branch on its kind for a line to mispredict.
class WordTexts {
 public:
  explicit WordTexts(const GameState& state) {
    texts_[kSideA] = state.bout.sideA;
    texts_[kSideB] = state.bout.sideB;
    std::copy(state.moveNames.begin(), state.moveNames.end(), texts_.begin() + kMoves);
    std::copy(state.cageWords.begin(), state.cageWords.end(), texts_.begin() + kCage);
    std::copy(state.ladderWords.begin(), state.ladderWords.end(), texts_.begin() + kLadder);
  }

  std::string_view of(const Word& word, Side actor) {
    const auto from = static_cast<std::size_t>(word.from);
    const std::size_t place =
        kFirst[static_cast<std::size_t>(actor)][from] + static_cast<std::size_t>(word.row);
    assert(place < texts_.size() && "a word's row is within its table");
    texts_[0] = word.text;
    return texts_[place];
  }

 private:
  static constexpr std::size_t kSideA = 1;  // place 0: the word's own text
  static constexpr std::size_t kSideB = 2;
  static constexpr std::size_t kMoves = 3;
  static constexpr std::size_t kCage = kMoves + std::tuple_size_v<MoveNames>;
  static constexpr std::size_t kLadder = kCage + std::tuple_size_v<CageWords>;
  static constexpr std::size_t kPlaces = kLadder + std::tuple_size_v<LadderWords>;
  // By actor, then by Word::From (Text, SideA, SideB, Actor, Other, Move,
  // Cage, Ladder); rows count from 1.
  static_assert(static_cast<int>(Word::From::Ladder) == 7 && static_cast<int>(Side::B) == 1);
  static constexpr std::size_t kFirst[2][8] = {
      {0, kSideA, kSideB, kSideA, kSideB, kMoves - 1, kCage - 1, kLadder - 1},
      {0, kSideA, kSideB, kSideB, kSideA, kMoves - 1, kCage - 1, kLadder - 1},
  };

  std::array<std::string_view, kPlaces> texts_{};
};

// As printItems, with each word's text looked up as it is printed.
void printLine(Console& console, WordTexts& texts, const Line& line, Side actor) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    console.printText(texts.of(line[i], actor), i + 1 < line.size() ? kSemicolon : kEndOfLine);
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

const Outcome& outcomeOf(const Phase& phase, int value) {
  // The rows mostly stand in the order of their values, one apart.
  const std::vector<Outcome>& rows = phase.outcomes;
  if (!rows.empty()) {
    const auto guess = static_cast<std::size_t>(value - rows.front().value);
    if (guess < rows.size() && rows[guess].value == value) return rows[guess];
  }
  const auto row = std::find_if(phase.outcomes.begin(), phase.outcomes.end(),
                                [value](const Outcome& o) { return o.value == value; });
  assert(row != phase.outcomes.end() && "every outcome of a phase's draw has its row");
  return *row;
}

// Walks the table from the opening draw until a side wins; gives the winner.
Side walk(Game& game, const BoutTable& table) {
  // The phases by their id, so that a step of the walk looks nothing up.
  std::array<const Phase*, static_cast<std::size_t>(PhaseId::ActorWins)> phases{};
  for (const auto& [id, phase] : table.phases) phases.at(static_cast<std::size_t>(id)) = &phase;
  WordTexts texts(game.state);
  PhaseId at = PhaseId::Opening;
  for (;;) {
    const Phase& phase = *phases.at(static_cast<std::size_t>(at));
    if (phase.onSecondVisit) {
      game.state.ladderVisits += 1;
      if (game.state.ladderVisits == 2) {
        at = *phase.onSecondVisit;
        continue;
      }
    }
    if (phase.waitsFirst) game.console.waitKey();
    const int value = drawFor(game.random, phase.draw);
    float& kept = at == PhaseId::Opening ? game.state.openingDraw : game.state.moveDraw;
    kept = static_cast<float>(value);
    const Outcome& outcome = outcomeOf(phase, value);
    printLine(game.console, texts, outcome.line, phase.actor);
    if (outcome.waitsAfter) game.console.waitKey();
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
      case FinishStep::KeyWait: console.waitKey(); break;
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
  if (game.listener != nullptr) {
    const BoutSides& sides = game.state.bout;
    game.listener->matchDecided(game.state, sides.sideA, sides.sideB, winner == bout::Side::A,
                                true);
  }
  bout::finishBout(game, *kind, winner);
}

}  // namespace zkp
