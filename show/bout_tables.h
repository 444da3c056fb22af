#pragma once
// The narrated bouts as data. Each kind of bout is a table of phases: the
// draw a phase makes, whether it waits for a key first, and one row per
// outcome with the line it prints and the phase it goes to. The cage, table
// and ladder kinds are the standard table with rows of their own. One small
// engine (bout.cc) walks a table; finishBout's steps are a table too.

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "career/game.h"
#include "career/match_slot.h"

namespace zkp::bout {

enum class Kind : std::uint8_t { Standard, Cage, Table, Ladder };
enum class Side : std::uint8_t { A, B };

// The kind a MatchType names exactly; nullopt for any other text.
std::optional<Kind> kindOf(const MatchType& matchType);

// clang-format off
enum class PhaseId : std::uint8_t {
  Opening, Strike, Grapple, Ground, TopRope,
  PinOfA, PinOfB,                              // standard
  CageBlock, EscapeOfA, EscapeOfB,             // cage
  TableFinishOfA, TableFinishOfB,              // table
  LadderAction, LadderBring, ClimbOfA, ClimbOfB,  // ladder
  ActorWins,  // no phase: the bout ends, the phase's actor winning
};
// clang-format on

// One item of a printed line: a text of its own, a side's name, or a row of
// the bout's word tables (MoveNames, CageWords, LadderWords; rows from 1).
struct Word {
  enum class From : std::uint8_t { Text, SideA, SideB, Actor, Other, Move, Cage, Ladder };
  // Implicit, so that a table row reads as its items: {sideA, " whips ", ...}.
  constexpr Word(const char* t) : from(From::Text), text(t) {}  // NOLINT
  constexpr Word(From f, int r = 0) : from(f), row(r) {}

  From from;
  std::string_view text;
  int row = 0;
};

// Items printed with Semicolon, the last with EndOfLine; empty: no line.
using Line = std::vector<Word>;

struct Draw {
  bool oneTo;  // drawOneTo(n), else drawBelow(n)
  int n;
};

struct Outcome {
  Outcome(int v, Line l, PhaseId n, bool w = false)
      : value(v), line(std::move(l)), next(n), waitsAfter(w) {}

  int value;
  Line line;
  PhaseId next;
  bool waitsAfter;  // a key wait between the line and the next phase
};

struct Phase {
  Phase(bool w, Draw d, std::vector<Outcome> o, Side a = Side::A,
        std::optional<PhaseId> second = std::nullopt)
      : waitsFirst(w), draw(d), outcomes(std::move(o)), actor(a), onSecondVisit(second) {}

  bool waitsFirst;
  Draw draw;
  std::vector<Outcome> outcomes;
  // Whose move the rows name as actor (and other): the pinner, the side
  // escaping the cage or climbing the ladder.
  Side actor;
  // The ladder action counts its visits; the second goes here at once.
  std::optional<PhaseId> onSecondVisit;
};

// A kind's phases by id: a bout looks one up at every step.
class BoutTable {
 public:
  BoutTable(std::initializer_list<std::pair<PhaseId, Phase>> phases) {
    for (const auto& [id, phase] : phases) put(id, phase);
  }
  // Puts a phase in, in place of the one of the same id if there is one.
  void put(PhaseId id, const Phase& phase) { phases_[place(id)] = phase; }
  void remove(PhaseId id) { phases_[place(id)].reset(); }
  bool contains(PhaseId id) const { return phases_[place(id)].has_value(); }
  std::size_t size() const {
    return static_cast<std::size_t>(
        std::count_if(phases_.begin(), phases_.end(), [](const auto& p) { return p.has_value(); }));
  }
  const Phase& at(PhaseId id) const {
    assert(contains(id) && "every phase a row leads to is in the table");
    return *phases_[place(id)];
  }

 private:
  static constexpr auto kPlaces = static_cast<std::size_t>(PhaseId::ActorWins);
  static std::size_t place(PhaseId id) {
    assert(id != PhaseId::ActorWins && "the end of a bout is no phase");
    return static_cast<std::size_t>(id);
  }
  std::array<std::optional<Phase>, kPlaces> phases_;
};

// The table of a kind; built once.
const BoutTable& boutTable(Kind kind);

// The texts every bout loads at its start (MoveNames), and those the cage
// and ladder bouts load right after.
extern const MoveNames kMoveNames;
extern const CageWords kCageWords;
extern const LadderWords kLadderWords;

// The steps of finishBout, in the order a kind takes them for a winner.
// Title settles the title (settleTitle): a defence when side A, the
// champion, wins; the title moves to side B when it loses.
// clang-format off
enum class FinishStep : std::uint8_t {
  ClearScreen, ResultLine, CardResult, CardQuotedResult, Title, KeyWait,
};
// clang-format on
std::span<const FinishStep> finishSteps(Kind kind, Side winner);

// Shows the result, settles the title, writes the card lines and makes the
// kind's key waits; implemented by the engine.
void finishBout(Game& game, Kind kind, Side winner);

}  // namespace zkp::bout
