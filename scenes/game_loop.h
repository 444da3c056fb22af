#pragma once
// The one flat loop that runs the game's screens: each screen gives the next.

#include "career/game.h"

namespace zkp {

// Runs one screen and gives the one that follows it.
Scene runScene(Scene scene, Game& game);

// Runs screens from `first` until the program ends. Returns when a screen
// gives Scene::Exit or the console or the clock ends the program
// (ProgramEnd); the card file is closed and the end frame taken either way.
void runGame(Game& game, Scene first = Scene::NewGame);

}  // namespace zkp
