#pragma once
// Booking a show: the show names by week, then six matches, each with the
// roster screen, the sides, the star tally and the gimmick question.

#include "career/game.h"

namespace zkp {

// Books the week's show; then the show runs.
Scene bookShow(Game& game);

}  // namespace zkp
