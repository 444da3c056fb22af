#pragma once
// The career's screens: the start of a game, the hub at the centre of it,
// the champion screen, the exit, and the calendar with its year-end review.
// Each runs on the game and gives the screen that comes next.

#include <string_view>

#include "career/game.h"

namespace zkp {

// The maker's web address in the farewell line.
inline constexpr std::string_view kMakerWebAddress = "www.quillongames.example";

// Sets the start values, greets the promoter and asks the name; then the hub.
Scene newGame(Game& game);
// Applies the start values of a new game to the state (no screen).
void setStartValues(GameState& state);

// Adds the campaign bonus into popularity, then the hub.
Scene enterHubWithBonus(Game& game);
// Bankruptcy check, status, menu; gives the chosen screen.
Scene enterHub(Game& game);
// The world champion, a key wait, then the hub.
Scene showChampion(Game& game);
// The farewell line under the menu, then the end of the program.
Scene exitGame(Game& game);

// One week on after every show; after December the year-end review.
Scene advanceCalendar(Game& game);
// The board judges the popularity: a verdict, or fired.
Scene yearEndReview(Game& game);

}  // namespace zkp
