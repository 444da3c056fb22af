#include "terminal/terminal_type.h"

#include <unistd.h>

// term.h names every capability as a macro; it is kept to this file.
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace zkp {

TerminalType terminalType(const char* type) {
  TERMINAL* const before = set_curterm(nullptr);
  int status = 0;
  const bool known = setupterm(type, STDOUT_FILENO, &status) == OK && status == 1;
  TerminalType found = TerminalType::Unknown;
  if (known) {
    // The game's screen is drawn by moving the cursor about.
    const char* cup = tigetstr("cup");
    // tigetstr gives (char*)-1 for a name that is no string capability.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    const bool moves = cup != nullptr && cup != reinterpret_cast<const char*>(-1) && *cup != '\0';
    found = moves ? TerminalType::Usable : TerminalType::NoCursor;
    del_curterm(cur_term);
  }
  set_curterm(before);
  return found;
}

}  // namespace zkp
