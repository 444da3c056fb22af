#include "platform/terminal/key_map.h"

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zkp {
namespace {

constexpr Key named(KeyName n) { return Key::named(n); }

struct CodeCase {
  int code;
  Key key;
};

TEST(KeyMapTest, CursesKeyCodes) {
  const CodeCase cases[] = {
      {KEY_UP, named(KeyName::Up)},
      {KEY_DOWN, named(KeyName::Down)},
      {KEY_LEFT, named(KeyName::Left)},
      {KEY_RIGHT, named(KeyName::Right)},
      {KEY_HOME, named(KeyName::Home)},
      {KEY_END, named(KeyName::End)},
      // xterm's description names the keys that send ESC [1~ and ESC [4~
      // (Home and End inside tmux and on the Linux console) Find and Select.
      {KEY_FIND, named(KeyName::Home)},
      {KEY_SELECT, named(KeyName::End)},
      {KEY_IC, named(KeyName::Ins)},
      {KEY_DC, named(KeyName::Del)},
      {KEY_PPAGE, named(KeyName::PageUp)},
      {KEY_NPAGE, named(KeyName::PageDown)},
      {KEY_BACKSPACE, named(KeyName::Backspace)},
      {KEY_ENTER, named(KeyName::Enter)},
      {KEY_F(1), Key::function(1)},
      {KEY_F(5), Key::function(5)},
      {KEY_F(12), Key::function(12)},
      // Shifted function keys come as F13 and on: nothing in an answer.
      {KEY_F(13), named(KeyName::Other)},
      {KEY_F(0), named(KeyName::Other)},
      {KEY_SLEFT, named(KeyName::Other)},
      {KEY_BTAB, named(KeyName::Other)},
      {KEY_B2, named(KeyName::Other)},
      {KEY_MAX + 1, named(KeyName::Other)},  // an extended key of a description
      {kTaughtCodeBase - 1, named(KeyName::Other)},
      {kTaughtCodeBase + static_cast<int>(taughtSequences().size()), named(KeyName::Other)},
  };
  for (const CodeCase& c : cases) {
    EXPECT_EQ(keyFromCode(c.code), c.key) << "code " << c.code;
  }
}

struct SequenceCase {
  const char* bytes;
  Key key;
};

const Key* taughtKey(const std::string& bytes) {
  const auto sequences = taughtSequences();
  for (std::size_t i = 0; i < sequences.size(); ++i) {
    if (bytes == sequences[i].bytes) return &sequences[i].key;
  }
  return nullptr;
}

TEST(KeyMapTest, TaughtSequencesCoverEveryTerminalFamily) {
  // What xterm (both cursor modes), tmux, the Linux console, rxvt and PuTTY
  // send for the keys of the line editor and the function keys.
  // clang-format off
  const SequenceCase cases[] = {
      {"\033[A", named(KeyName::Up)},          {"\033OA", named(KeyName::Up)},
      {"\033[D", named(KeyName::Left)},        {"\033OC", named(KeyName::Right)},
      {"\033[H", named(KeyName::Home)},        {"\033OF", named(KeyName::End)},
      {"\033[1~", named(KeyName::Home)},       {"\033[4~", named(KeyName::End)},
      {"\033[7~", named(KeyName::Home)},       {"\033[8~", named(KeyName::End)},
      {"\033[2~", named(KeyName::Ins)},        {"\033[3~", named(KeyName::Del)},
      {"\033[5~", named(KeyName::PageUp)},     {"\033[6~", named(KeyName::PageDown)},
      {"\033[1;5D", named(KeyName::CtrlLeft)}, {"\033[1;5C", named(KeyName::CtrlRight)},
      {"\033Od", named(KeyName::CtrlLeft)},    {"\033Oc", named(KeyName::CtrlRight)},
      {"\033[1;5F", named(KeyName::CtrlEnd)},  {"\033[8^", named(KeyName::CtrlEnd)},
      {"\033OP", Key::function(1)},            {"\033OS", Key::function(4)},
      {"\033[[A", Key::function(1)},           {"\033[[E", Key::function(5)},
      {"\033[11~", Key::function(1)},          {"\033[15~", Key::function(5)},
      {"\033[21~", Key::function(10)},         {"\033[24~", Key::function(12)},
  };
  // clang-format on
  for (const SequenceCase& c : cases) {
    const Key* key = taughtKey(c.bytes);
    ASSERT_NE(key, nullptr) << "not taught: ESC" << (c.bytes + 1);
    EXPECT_EQ(*key, c.key) << "ESC" << (c.bytes + 1);
  }
}

TEST(KeyMapTest, TaughtCodesGiveBackTheirKeys) {
  // Terminal::open teaches sequence i as kTaughtCodeBase + i; no sequence is
  // taught twice, and each code maps back to the key of its sequence.
  const auto sequences = taughtSequences();
  std::set<std::string> seen;
  for (std::size_t i = 0; i < sequences.size(); ++i) {
    EXPECT_TRUE(seen.insert(sequences[i].bytes).second) << "twice: ESC" << (sequences[i].bytes + 1);
    EXPECT_EQ(keyFromCode(kTaughtCodeBase + static_cast<int>(i)), sequences[i].key);
  }
}

}  // namespace
}  // namespace zkp
