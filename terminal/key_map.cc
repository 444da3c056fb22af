#include "terminal/key_map.h"

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace zkp {
namespace {

static_assert(kTaughtCodeBase > KEY_MAX + 2000, "taught codes must stay clear of curses' own");

constexpr Key named(KeyName n) { return Key::named(n); }

struct CodeKey {
  int code;
  Key key;
};

// Curses' own codes, for the sequences a terminal's description defines
// beyond the taught ones. Find and Select sit where Home and End are on the
// keyboards whose sequences xterm's description gives those names.
// clang-format off
constexpr CodeKey kCodes[] = {
    {KEY_UP, named(KeyName::Up)},           {KEY_DOWN, named(KeyName::Down)},
    {KEY_LEFT, named(KeyName::Left)},       {KEY_RIGHT, named(KeyName::Right)},
    {KEY_HOME, named(KeyName::Home)},       {KEY_FIND, named(KeyName::Home)},
    {KEY_END, named(KeyName::End)},         {KEY_SELECT, named(KeyName::End)},
    {KEY_IC, named(KeyName::Ins)},          {KEY_DC, named(KeyName::Del)},
    {KEY_PPAGE, named(KeyName::PageUp)},    {KEY_NPAGE, named(KeyName::PageDown)},
    {KEY_BACKSPACE, named(KeyName::Backspace)}, {KEY_ENTER, named(KeyName::Enter)},
};
// clang-format on

}  // namespace

Key keyFromCode(int code) {
  const int taught = code - kTaughtCodeBase;
  const std::span<const KeySequence> sequences = taughtSequences();
  if (taught >= 0 && taught < static_cast<int>(sequences.size())) return sequences[taught].key;
  if (code >= KEY_F(1) && code <= KEY_F(12)) return Key::function(code - KEY_F0);
  for (const CodeKey& c : kCodes) {
    if (c.code == code) return c.key;
  }
  return named(KeyName::Other);
}

}  // namespace zkp
