/*
 * Checks keyOfCharacter against a table of code points and the keys they must give. The comparison
 * covers both name and ch, so Ctrl+H and Backspace count as different keys.
 */
#include "console/key.h"

#include <gtest/gtest.h>

namespace zkp {
namespace {

constexpr Key named(KeyName n) { return Key::named(n); }

struct CharCase {
  char32_t ch;
  Key key;
};

// The Other rows sit at the edges of the ranges: 28 and 31 lie between Esc and the space, 0x80 and
// 0x9F are the ends of the upper control block, and 0x110000 is one past the last code point.
TEST(KeyTest, RawCharactersAndControlCodes) {
  const CharCase cases[] = {
      {U'a', Key::character(U'a')},
      {U' ', Key::character(U' ')},
      {U'~', Key::character(U'~')},
      {U'<', Key::character(U'<')},
      {U'é', Key::character(U'é')},
      {U'€', Key::character(U'€')},
      {13, named(KeyName::Enter)},
      {10, named(KeyName::Enter)},
      {9, named(KeyName::Tab)},
      {27, named(KeyName::Esc)},
      {127, named(KeyName::Backspace)},
      // Byte 8 is Ctrl+H; the line editor takes it as Backspace.
      {8, Key::ctrl('H')},
      {1, Key::ctrl('A')},
      {2, Key::ctrl('B')},
      {3, Key::ctrl('C')},
      {5, Key::ctrl('E')},
      {11, Key::ctrl('K')},
      {14, Key::ctrl('N')},
      {18, Key::ctrl('R')},
      {21, Key::ctrl('U')},
      {26, Key::ctrl('Z')},
      {0, named(KeyName::Other)},
      {28, named(KeyName::Other)},
      {31, named(KeyName::Other)},
      {0x80, named(KeyName::Other)},
      {0x9F, named(KeyName::Other)},
      {0x110000, named(KeyName::Other)},
  };
  for (const CharCase& c : cases) {
    EXPECT_EQ(keyOfCharacter(c.ch), c.key) << "character " << static_cast<unsigned>(c.ch);
  }
}

}  // namespace
}  // namespace zkp
