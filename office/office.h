#pragma once
// The business office (campaigns, the money and popularity reports) and the
// options (match text, the promoter's name). Both are screens of the flat
// loop: each runs on the game and gives the screen that comes next.

#include "career/game.h"

namespace zkp {

// The office menu. A campaign (the default for any answer but 2 to 4) lowers
// money at once, with no test of the balance, and raises promotionBonus;
// it gives Scene::HubWithBonus. The money report, the popularity report
// and the exit give Scene::Hub.
Scene runBusinessOffice(Game& game);

// The options menu, shown again after every change and after any answer
// but 1 to 3; only its exit (3) leaves, giving Scene::Hub.
Scene runOptions(Game& game);

}  // namespace zkp
