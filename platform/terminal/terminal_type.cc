#include "platform/terminal/terminal_type.h"

#include <unistd.h>

// term.h names every capability as a macro; it is kept to this file.
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace zkp {

bool knownTerminalType(const char* type) {
  TERMINAL* const before = set_curterm(nullptr);
  int status = 0;
  const bool known = setupterm(type, STDOUT_FILENO, &status) == OK && status == 1;
  if (known) del_curterm(cur_term);
  set_curterm(before);
  return known;
}

}  // namespace zkp
