#include "platform/terminal/key_map.h"

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <iterator>

namespace zkp {
namespace {

static_assert(kTaughtCodeBase > KEY_MAX + 2000, "taught codes must stay clear of curses' own");

constexpr Key named(KeyName n) { return Key::named(n); }

// What terminals send, normal and application cursor mode alike: xterm and
// its kin, tmux and screen, the Linux console, rxvt and PuTTY.
// clang-format off
constexpr KeySequence kSequences[] = {
    {"\033[A", named(KeyName::Up)},        {"\033OA", named(KeyName::Up)},
    {"\033[B", named(KeyName::Down)},      {"\033OB", named(KeyName::Down)},
    {"\033[C", named(KeyName::Right)},     {"\033OC", named(KeyName::Right)},
    {"\033[D", named(KeyName::Left)},      {"\033OD", named(KeyName::Left)},
    {"\033[H", named(KeyName::Home)},      {"\033OH", named(KeyName::Home)},
    {"\033[1~", named(KeyName::Home)},     {"\033[7~", named(KeyName::Home)},
    {"\033[F", named(KeyName::End)},       {"\033OF", named(KeyName::End)},
    {"\033[4~", named(KeyName::End)},      {"\033[8~", named(KeyName::End)},
    {"\033[2~", named(KeyName::Ins)},      {"\033[3~", named(KeyName::Del)},
    {"\033[5~", named(KeyName::PageUp)},   {"\033[6~", named(KeyName::PageDown)},
    {"\033[1;5D", named(KeyName::CtrlLeft)},  {"\033[5D", named(KeyName::CtrlLeft)},
    {"\033Od", named(KeyName::CtrlLeft)},
    {"\033[1;5C", named(KeyName::CtrlRight)}, {"\033[5C", named(KeyName::CtrlRight)},
    {"\033Oc", named(KeyName::CtrlRight)},
    {"\033[1;5F", named(KeyName::CtrlEnd)},   {"\033[8^", named(KeyName::CtrlEnd)},
    {"\033OP", Key::function(1)},   {"\033OQ", Key::function(2)},
    {"\033OR", Key::function(3)},   {"\033OS", Key::function(4)},
    {"\033[11~", Key::function(1)}, {"\033[12~", Key::function(2)},
    {"\033[13~", Key::function(3)}, {"\033[14~", Key::function(4)},
    {"\033[[A", Key::function(1)},  {"\033[[B", Key::function(2)},
    {"\033[[C", Key::function(3)},  {"\033[[D", Key::function(4)},
    {"\033[[E", Key::function(5)},  {"\033[15~", Key::function(5)},
    {"\033[17~", Key::function(6)}, {"\033[18~", Key::function(7)},
    {"\033[19~", Key::function(8)}, {"\033[20~", Key::function(9)},
    {"\033[21~", Key::function(10)}, {"\033[23~", Key::function(11)},
    {"\033[24~", Key::function(12)},
};
// clang-format on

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

std::span<const KeySequence> taughtSequences() { return kSequences; }

Key keyFromCode(int code) {
  const int taught = code - kTaughtCodeBase;
  if (taught >= 0 && taught < static_cast<int>(std::size(kSequences))) {
    return kSequences[taught].key;
  }
  if (code >= KEY_F(1) && code <= KEY_F(12)) return Key::function(code - KEY_F0);
  for (const CodeKey& c : kCodes) {
    if (c.code == code) return c.key;
  }
  return named(KeyName::Other);
}

}  // namespace zkp
