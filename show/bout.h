#pragma once
// The commentary engine: a narrated bout, one line per key press, of the
// kind its MatchType names, ending with its own finish.

#include "career/game.h"
#include "career/match_slot.h"

namespace zkp {

// Narrates the bout of game.state.bout.sideA against sideB in the kind
// `matchType` ("standard", "Cage", "Table" or "Ladder"), prints the result,
// writes its card lines and moves the title when the champion, as side A,
// loses. Preconditions: the bout's sides are set and the card file is open.
void runNarratedBout(Game& game, const MatchType& matchType);

}  // namespace zkp
