#pragma once
// The program as a whole: the command line parsed, the run prepared (see
// setup.h) and the game run in the wiring of its mode (see wiring.h).

#include <span>
#include <string_view>

namespace zkp {

// Runs the program with the arguments after its name; gives the exit
// status: 0 for every end of a game, 2 for a bad command line, key script
// or journal, or a journal that could not be written.
int runProgram(std::span<const std::string_view> args);

}  // namespace zkp
