#pragma once
// Running a booked show: six matches in card order, each narrated or given a
// quick result and then rated; then the show's aftermath.

#include "career/game.h"

namespace zkp {

// Opens the card file and runs matches 1 to 6; then the aftermath.
Scene runShow(Game& game);
// Rates the show against the rival's, closes the card, moves popularity and
// money; then the calendar.
Scene rateShow(Game& game);

}  // namespace zkp
