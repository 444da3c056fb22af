/*
 * Holds the narrated bouts as data: each kind is a table of phases, where a draw picks an outcome
 * that carries a line to print and the phase to go to next. The walk in bout.cc starts at Opening
 * and follows these links until an outcome names ActorWins, which makes the phase's actor the
 * winner. Lines are lists of words looked up at printing, so the tables hold no names of the
 * sides. The gimmick kinds are built from the standard table by swapping in their own phases. The
 * finish steps, chosen by kind and winner, then order what happens to screen, card and title.
 */
#include "show/bout_tables.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace zkp::bout {

// clang-format off
const MoveNames kMoveNames = {
    "Punch", "Kick", "Rake eyes", "Gauge eyes",                     // strikes
    "Suplex", "Headlock", "Body Slam", "Death Valley Driver",        // grapples
    "Snap Suplex", "Ropes", "Turnbuckle",                           // and places
    "Leg Drop", "Elbow Drop", "Knee Drop", "Toss into Turnbuckle",  // on the ground
    "Climb to Turnbuckle",
    "Top Rope Elbow Drop", "Top Rope Leg Drop", "Top Rope Splash",  // from the top
};

// The cage phases refer to these by position, so a new or moved entry changes the lines that
// cage(1) to cage(4) print.
const CageWords kCageWords = {
    "cage",
    "climbs the cage and elbow drops from the top!",
    "on the cage!!",
    "head",
};

// Row 1 ends a line, as in "Ace brings the ladder into the ring"; row 2 stands in the middle of
// one, as in "Ace exicutes a powerbomb on the Ladder on Bob".
const LadderWords kLadderWords = {
    "brings the ladder into the ring",
    "on the Ladder",
};

// Gives nullopt for a match type that has no narration; runNarratedBout requires a value and
// asserts on it.
std::optional<Kind> kindOf(const MatchType& matchType) {
  if (matchType == kStandard) return Kind::Standard;
  if (matchType == kCage) return Kind::Cage;
  if (matchType == kTable) return Kind::Table;
  if (matchType == kLadder) return Kind::Ladder;
  return std::nullopt;
}

namespace {

using From = Word::From;
using enum PhaseId;

constexpr Word sideA{From::SideA};
constexpr Word sideB{From::SideB};
// Actor and other are resolved from the phase's actor at printing, so one builder can serve both
// sides' versions of a phase.
constexpr Word actor{From::Actor};
constexpr Word other{From::Other};
// Rows count from 1, since rowOf subtracts one: move(1) is "Punch" and move(19) is "Top Rope
// Splash". A row must lie within its table, as rowOf does not check it.
constexpr Word move(int row) { return {From::Move, row}; }
constexpr Word cage(int row) { return {From::Cage, row}; }
constexpr Word ladder(int row) { return {From::Ladder, row}; }

// The two forms differ in their first value: drawBelow(2) gives 0 or 1, drawOneTo(3) gives 1 to 3.
// A phase's rows must list those values in order, because outcomeOf finds a row by its place.
constexpr Draw drawBelow(int n) { return {false, n}; }
constexpr Draw drawOneTo(int n) { return {true, n}; }

constexpr bool kWaits = true;      // the phase begins with a key wait
constexpr bool kNoWait = false;
constexpr bool kThenWait = true;   // a key wait after the line

// The opening draw starts every exchange; it neither waits nor prints.
Phase opening() {
  // An empty line prints nothing, not even a line end, because printLine loops over its words.
  return {kNoWait, drawBelow(2), {
      {0, {}, Strike},
      {1, {}, Grapple},
  }};
}

// Apart from the lock-up, even values give the move to side A and odd ones to side B, four each.
// Value 2 prints "Ace Punches Bob" and goes back to Opening.
Phase strike() {
  return {kWaits, drawOneTo(9), {
      {1, {"They lock up"}, Grapple},
      {2, {sideA, " ", move(1), "es ", sideB}, Opening},
      {3, {sideB, " ", move(1), "es ", sideA}, Opening},
      {4, {sideA, " ", move(2), "s ", sideB}, Opening},
      {5, {sideB, " ", move(2), "s ", sideA}, Opening},
      {6, {sideA, " exicutes a ", move(3), " on ", sideB}, Opening},
      {7, {sideB, " exicutes a ", move(3), " on ", sideA}, Opening},
      {8, {sideA, " exicutes a ", move(4), " on ", sideB}, Opening},
      {9, {sideB, " exicutes a ", move(4), " on ", sideA}, Opening},
  }};
}

// Whatever is drawn, the bout goes on to Ground. Value 14 has no line, so the key taken for it
// brings no new text.
Phase grapple() {
  return {kWaits, drawOneTo(14), {
      {1, {sideA, " exicutes a ", move(5), " on ", sideB}, Ground},
      {2, {sideB, " exicutes a ", move(5), " on ", sideA}, Ground},
      {3, {sideA, " exicutes a ", move(6), " on ", sideB}, Ground},
      {4, {sideB, " exicutes a ", move(6), " on ", sideA}, Ground},
      {5, {sideA, " exicutes a ", move(7), " on ", sideB}, Ground},
      {6, {sideB, " exicutes a ", move(7), " on ", sideA}, Ground},
      {7, {sideA, " exicutes a ", move(8), " on ", sideB}, Ground},
      {8, {sideB, " exicutes a ", move(8), " on ", sideA}, Ground},
      {9, {sideA, " exicutes a ", move(9), " on ", sideB}, Ground},
      {10, {sideB, " exicutes a ", move(9), " on ", sideA}, Ground},
      {11, {sideA, " whips ", sideB, " to the ", move(10)}, Ground},
      {12, {sideB, " whips ", sideA, " to the ", move(10)}, Ground},
      {13, {sideA, " whips ", sideB, " to the ", move(11)}, Ground},
      {14, {}, Ground},
  }};
}

// Outcomes 11 and 12 go for the pin; what follows is the kind's own.
Phase ground(PhaseId afterPinOfA, PhaseId afterPinOfB) {
  // Two values in twelve try to end the bout. In a cage bout, 12 prints "Bob goes for the pin" and
  // leads to EscapeOfB.
  return {kWaits, drawOneTo(12), {
      {1, {sideA, " exicutes a ", move(12), " on ", sideB}, Opening},
      {2, {sideB, " exicutes a ", move(12), " on ", sideA}, Opening},
      {3, {sideA, " exicutes a ", move(13), " on ", sideB}, Opening},
      {4, {sideB, " exicutes a ", move(13), " on ", sideA}, Opening},
      {5, {sideA, " exicutes a ", move(14), " on ", sideB}, Opening},
      {6, {sideB, " exicutes a ", move(14), " on ", sideA}, Opening},
      {7, {sideA, " exicutes a ", move(15), " on ", sideB}, Opening},
      {8, {sideB, " exicutes a ", move(15), " on ", sideA}, Opening},
      {9, {sideA, " exicutes a ", move(16), " on ", sideB}, TopRope},
      {10, {sideB, " exicutes a ", move(16), " on ", sideA}, TopRope},
      {11, {sideA, " goes for the pin"}, afterPinOfA},
      {12, {sideB, " goes for the pin"}, afterPinOfB},
  }};
}

// Reached from ground values 9 and 10, but the draw does not remember who climbed: after side A's
// climb, value 2 still gives the move to side B.
Phase topRope() {
  return {kWaits, drawOneTo(6), {
      {1, {sideA, " exicutes a ", move(17), " on ", sideB}, Opening},
      {2, {sideB, " exicutes a ", move(17), " on ", sideA}, Opening},
      {3, {sideA, " exicutes a ", move(18), " on ", sideB}, Opening},
      {4, {sideB, " exicutes a ", move(18), " on ", sideA}, Opening},
      {5, {sideA, " exicutes a ", move(19), " on ", sideB}, Opening},
      {6, {sideB, " exicutes a ", move(19), " on ", sideA}, Opening},
  }};
}

// The actor is the pinner.
Phase pinSequence(Side pinner) {
  // One pin in three wins; the other two counts return to Opening. The wait after the winning line
  // lets it be read before a finish that begins by clearing the screen.
  return {kWaits, drawOneTo(3), {
      {1, {actor, " gets a one count"}, Opening},
      {2, {actor, " gets a two count"}, Opening},
      {3, {actor, " gets a three count and wins the match!!"}, ActorWins, kThenWait},
  }, pinner};
}

BoutTable standardBout() {
  return {{
      {Opening, opening()},
      {Strike, strike()},
      {Grapple, grapple()},
      {Ground, ground(PinOfA, PinOfB)},
      {TopRope, topRope()},
      {PinOfA, pinSequence(Side::A)},
      {PinOfB, pinSequence(Side::B)},
  }};
}

// A gimmick kind: the standard table with its own phases put in, replacing
// the standard ones of the same name, and without the pin sequence.
BoutTable standardWith(std::initializer_list<std::pair<PhaseId, Phase>> own) {
  // The pin phases go because a gimmick's own Ground no longer leads to them, and the tables' test
  // rejects a phase that nothing reaches. So each gimmick kind must supply its own Ground, or the
  // standard one would point to phases that are gone.
  BoutTable table = standardBout();
  table.remove(PinOfA);
  table.remove(PinOfB);
  for (const auto& [id, phase] : own) table.put(id, phase);
  return table;
}

// Cage strike outcome 10 prints nothing and goes at once to the cage block,
// which makes no key wait of its own.
Phase cageStrike() {
  // The draw and the added row must change together: value 10 is looked up at index 9, right after
  // the nine standard strike rows.
  Phase phase = strike();
  phase.draw = drawOneTo(10);
  phase.outcomes.push_back({10, {}, CageBlock});
  return phase;
}

// Whoever attacks, the block leads to side A's escape attempt.
Phase cageBlock() {
  // Value 2 prints "Bob slams Ace's head into the cage", and yet Ace is the one who then tries to
  // escape. Side B's attempt is reached only through ground value 12.
  return {kNoWait, drawOneTo(8), {
      {1, {sideA, " slams ", sideB, "'s head into the ", cage(1)}, EscapeOfA},
      {2, {sideB, " slams ", sideA, "'s head into the ", cage(1)}, EscapeOfA},
      {3, {sideA, " ", cage(2)}, EscapeOfA},
      {4, {sideB, " ", cage(2)}, EscapeOfA},
      {5, {sideA, " rakes ", sideB, "'s eyes", cage(3)}, EscapeOfA},
      {6, {sideB, " rakes ", sideA, "'s eyes", cage(3)}, EscapeOfA},
      {7, {sideA, " slams the cage door on ", sideB, "'s ", cage(4)}, EscapeOfA},
      {8, {sideB, " slams the cage door on ", sideA, "'s ", cage(4)}, EscapeOfA},
  }};
}

// The actor tries to leave the cage.
Phase escapeAttempt(Side escaping) {
  // Two values in three win. With side B escaping, value 1 reads "Ace shakes the cage and Bob
  // falls to the ground" and the bout goes on.
  return {kWaits, drawOneTo(3), {
      {1, {other, " shakes the cage and ", actor, " falls to the ground"}, Opening},
      {2, {actor, " climbs out of the cage!!"}, ActorWins, kThenWait},
      {3, {actor, " opens the cage door, he walks out out!!"}, ActorWins, kThenWait},
  }, escaping};
}

// Strike and Ground replace standard phases; the other three are new to the table.
BoutTable cageBout() {
  return standardWith({
      {Strike, cageStrike()},
      {Ground, ground(EscapeOfA, EscapeOfB)},
      {CageBlock, cageBlock()},
      {EscapeOfA, escapeAttempt(Side::A)},
      {EscapeOfB, escapeAttempt(Side::B)},
  });
}

// The side that went for the pin (the actor) wins with every outcome.
Phase tableFinish(Side pinner) {
  // In value 2 the actor lies on the table, but it is the other side that misses and goes through
  // it, so the actor still wins.
  return {kWaits, drawOneTo(3), {
      {1, {actor, " Powerbombs ", other, " through the table!"}, ActorWins, kThenWait},
      {2, {actor, " is set out on the table, ", other,
           " attempts an elbow drop from the top rope, he misses and goes through the Table!!!"},
       ActorWins, kThenWait},
      {3, {actor, " slams ", other, "through the table!!!"}, ActorWins, kThenWait},
  }, pinner};
}

BoutTable tableBout() {
  return standardWith({
      {Ground, ground(TableFinishOfA, TableFinishOfB)},
      {TableFinishOfA, tableFinish(Side::A)},
      {TableFinishOfB, tableFinish(Side::B)},
  });
}

// Replaces the even choice of the standard opening with a three-way one, so a third of the
// exchanges go to the ladder.
Phase ladderOpening() {
  return {kNoWait, drawBelow(3), {
      {0, {}, Strike},
      {1, {}, Grapple},
      {2, {}, LadderAction},
  }};
}

// Every visit but the second waits and draws a ladder move; the second
// brings the ladder in at once.
Phase ladderAction() {
  // The walk counts visits from the zero set by startBout: the first makes 1 and draws here, the
  // second makes 2 and jumps to LadderBring before any wait or draw, and later ones draw here
  // again. Side::A is given only to reach the last field, as no row here uses the actor or wins.
  return {kWaits, drawOneTo(6), {
      {1, {sideA, " exicutes a powerbomb ", ladder(2), " on ", sideB}, Opening},
      {2, {sideB, " exicutes a powerbomb ", ladder(2), " on ", sideA}, Opening},
      {3, {sideA, " exicutes a top rope elbowdrop ", ladder(2), " on ", sideB}, Opening},
      {4, {sideB, " exicutes a top rope elbowdrop ", ladder(2), " on ", sideA}, Opening},
      {5, {sideA, " exicutes a legdrop ", ladder(2), " on ", sideB}, Opening},
      {6, {sideB, " exicutes a legdrop ", ladder(2), " on ", sideA}, Opening},
  }, Side::A, LadderBring};
}

// Happens at most once in a bout, since the visit count equals 2 only once.
Phase ladderBring() {
  return {kNoWait, drawOneTo(2), {
      {1, {sideA, " ", ladder(1)}, Opening},
      {2, {sideB, " ", ladder(1)}, Opening},
  }};
}

// The actor is the side that went for the pin.
Phase ladderClimb(Side climber) {
  // The failed climb also waits after its line, so if Strike or Grapple comes next, a second key
  // is taken before its draw.
  return {kWaits, drawOneTo(2), {
      {1, {actor, " climbs the ladder and gets to the bat!!"}, ActorWins, kThenWait},
      {2, {actor, " climbs the ladder, but ", other, " pulls him back off the ladder!!"},
       Opening, kThenWait},
  }, climber};
}

BoutTable ladderBout() {
  return standardWith({
      {Opening, ladderOpening()},
      {Ground, ground(ClimbOfA, ClimbOfB)},
      {LadderAction, ladderAction()},
      {LadderBring, ladderBring()},
      {ClimbOfA, ladderClimb(Side::A)},
      {ClimbOfB, ladderClimb(Side::B)},
  });
}

using enum FinishStep;

// Clearing first removes the narration, and the closing wait keeps the result and any title line
// on screen until a key is pressed.
constexpr FinishStep kWinOfA[] = {ClearScreen, ResultLine, CardResult, Title, KeyWait};
// Nothing is cleared here, so the result line follows the last line of narration.
constexpr FinishStep kWinOfB[] = {ResultLine, Title, CardResult, KeyWait};
// The card gets the result twice, first in padded columns and then as quoted fields.
constexpr FinishStep kTableWinOfA[] = {ClearScreen, ResultLine, CardResult, CardQuotedResult,
                                       Title, KeyWait};
constexpr FinishStep kTableWinOfB[] = {ResultLine, Title, CardResult, CardQuotedResult, KeyWait};
// The ladder's side-A win waits before its card line and returns without a
// further wait, so the rating line follows straight after the defence line.
constexpr FinishStep kLadderWinOfA[] = {ClearScreen, ResultLine, KeyWait, CardResult, Title};
constexpr FinishStep kLadderWinOfB[] = {ResultLine, Title, CardResult, KeyWait};

}  // namespace

// clang-format on
const BoutTable& boutTable(Kind kind) {
  // Built once and never destroyed, like every table of the game.
  static const auto& tables =
      *new std::array<BoutTable, 4>{standardBout(), cageBout(), tableBout(), ladderBout()};
  // Indexed by the number of the kind, so the array above must keep the order in which Kind
  // declares its values.
  return tables.at(static_cast<std::size_t>(kind));
}

// The returned span views constant arrays of static lifetime, so callers may keep it.
std::span<const FinishStep> finishSteps(Kind kind, Side winner) {
  using Steps = std::span<const FinishStep>;
  const bool a = winner == Side::A;
  switch (kind) {
    case Kind::Standard:
    case Kind::Cage: return a ? Steps(kWinOfA) : Steps(kWinOfB);
    case Kind::Table: return a ? Steps(kTableWinOfA) : Steps(kTableWinOfB);
    case Kind::Ladder: return a ? Steps(kLadderWinOfA) : Steps(kLadderWinOfB);
  }
  // Reached only by a value outside the four kinds; finishBout would then take no steps.
  return {};
}

}  // namespace zkp::bout
