#include "terminal/key_map.h"

// The sequences of the terminal's keys, without curses: the browser's
// terminal widget sends the same bytes and decodes them with this table too.

namespace zkp {
namespace {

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

}  // namespace

std::span<const KeySequence> taughtSequences() { return kSequences; }

}  // namespace zkp
