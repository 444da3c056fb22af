// The terminal of the Node build: there is none. That build plays script
// mode, plain mode and replays; without --script, --plain or --replay it
// refuses as the native program does without a terminal.

#include <emscripten.h>

#include "terminal/terminal.h"

// Node knows whether a descriptor is a terminal; the emulated one does not.
// clang-format off
EM_JS(int, zkp_is_terminal, (int fd), { return require('tty').isatty(fd) ? 1 : 0; });
// clang-format on

// Emscripten's own isatty takes every standard descriptor of the Node build
// for a terminal; plain mode asks it whether standard input is one.
extern "C" int isatty(int fd) { return fd >= 0 && fd <= 2 ? zkp_is_terminal(fd) : 0; }

namespace zkp {

std::string Terminal::refusal() {
  const char* const use =
      "; the game needs a terminal, or --script FILE, or --plain to play in plain lines";
  if (zkp_is_terminal(0) == 0) return std::string("standard input is not a terminal") + use;
  if (zkp_is_terminal(1) == 0) return std::string("standard output is not a terminal") + use;
  return "this build has no terminal; the game needs --script FILE, --plain, or --replay FILE";
}

}  // namespace zkp
