#pragma once
// The roster files of the command line: the one a game is played with
// (--roster, zkp simulate --roster), and those zkp roster checks.

#include <string>
#include <variant>

#include "roster/roster.h"

namespace zkp {

// The roster of the file at `path` ("-": standard input), or the one error
// line (no line end) naming the file, the line and what is wrong, or why
// the file cannot be read.
std::variant<Roster, std::string> loadRoster(const std::string& path);

// What zkp roster check says of a good roster file, with its line end.
std::string goodRosterLine(const std::string& path, const Roster& roster);

}  // namespace zkp
