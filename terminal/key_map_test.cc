#include "terminal/key_map.h"

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zkp {
namespace {

// What each key decodes to under every TERM is checked through curses itself,
// in a real terminal emulator (keys_e2e_test.cc). Here: the codes whose key
// is a choice, not a name, and the edges of the code ranges.
TEST(KeyMapTest, CursesCodesThatNameOtherKeys) {
  // xterm's description names the keys that send ESC [1~ and ESC [4~
  // (Home and End inside tmux and on the Linux console) Find and Select;
  // the keypad's Enter is Enter.
  EXPECT_EQ(keyFromCode(KEY_FIND), Key::named(KeyName::Home));
  EXPECT_EQ(keyFromCode(KEY_SELECT), Key::named(KeyName::End));
  EXPECT_EQ(keyFromCode(KEY_ENTER), Key::named(KeyName::Enter));
  EXPECT_EQ(keyFromCode(KEY_BACKSPACE), Key::named(KeyName::Backspace));
}

TEST(KeyMapTest, CodesOutsideTheKnownRangesMeanNothing) {
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(keyFromCode(KEY_F(n)), Key::function(n)) << "F" << n;
  const int taughtEnd = kTaughtCodeBase + static_cast<int>(taughtSequences().size());
  // Shifted function keys come as F13 and on; an extended key of a
  // description starts at KEY_MAX + 1.
  for (int code : {KEY_F(0), KEY_F(13), KEY_SLEFT, KEY_BTAB, KEY_B2, KEY_MAX + 1,
                   kTaughtCodeBase - 1, taughtEnd}) {
    EXPECT_EQ(keyFromCode(code), Key::named(KeyName::Other)) << "code " << code;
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
