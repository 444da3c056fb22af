#pragma once
// The steps of one match inside runShow, open to tests: whether a match is
// narrated, its quick result, its rating and match 6's title outcome.

#include <string>

#include "career/game.h"

namespace zkp {

// The two sides of match k (1 to 6). Match 6's first side is the champion
// of the moment, so a title won earlier in the same show counts.
struct MatchSides {
  std::string side1;
  std::string side2;
};
MatchSides matchSides(const GameState& state, int k);

// Match text "on" and a type that names a bout; else a quick result.
bool isNarrated(const GameState& state, int k);

// A cleared screen and one result line; side 1 wins four times in six.
// Writes nothing to the card and never moves the title.
void runQuickResult(Game& game, int k);

// Replaces match k's star tally with its rating, shows it, writes it to the
// card, settles the title after a quick match 6, then waits for a key.
void rateMatch(Game& game, int k, bool quick);

// Match 6's title after its quick result: the defence or a new champion.
void settleQuickTitle(Game& game);

}  // namespace zkp
