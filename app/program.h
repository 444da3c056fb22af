#pragma once
// The program as a whole: the command line, the wiring of the seams for
// script mode or the terminal, and the game.

#include <span>
#include <string_view>

namespace zkp {

// Runs the program with the arguments after its name; gives the exit
// status: 0 for every end of a game, 2 for a bad command line, key script
// or journal, or a journal that could not be written.
int runProgram(std::span<const std::string_view> args);

}  // namespace zkp
