#pragma once
// Booking a show: the show names by week, then six matches, each with the
// roster screen, the sides, the star tally and the gimmick question.

#include "career/game.h"
#include "console/console.h"
#include "roster/roster.h"

namespace zkp {

// Books the week's show; then the show runs. Week 9 asks for both show
// names; weeks 1 to 8 take them from the week. Match 6's first side is the
// champion, printed and not asked.
Scene bookShow(Game& game);

// The roster screen: the 25 wrestlers on 21 lines, without star values.
void printRoster(Console& console, const Roster& roster);

// Asks the gimmick question for match k (1 to 6) and keeps the answer.
// "Y"/"y" opens the gimmick menu, "N"/"n" makes the match "standard", and
// any other answer leaves its type as it was.
void askMatchType(Game& game, int k);

// The gimmick menu for match k: 1 "Cage", 2 "Table", 3 "Ladder"; any other
// number leaves the type as it was.
void chooseGimmick(Game& game, int k);

}  // namespace zkp
