/*
 * Runs a table of byte strings through decodeKeyBytes and compares the whole key list, so an
 * extra, missing or reordered key fails.
 */
#include "web/key_bytes.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace zkp {
namespace {

Key named(KeyName n) { return Key::named(n); }

// A character after an unknown sequence shows where dropping stops: in "\033[99;3~z" the final
// byte ~ ends the sequence, and z remains a key.
TEST(DecodeKeyBytesTest, GivesTheKeysOfTheBytesATerminalSends) {
  // clang-format off
  const struct {
    // Ends at the first NUL, so no case can hold a zero byte.
    const char* bytes;
    std::vector<Key> keys;
  } cases[] = {
      {"Ab", {Key::character(U'A'), Key::character(U'b')}},
      {"\r", {named(KeyName::Enter)}},
      {"\x7f", {named(KeyName::Backspace)}},
      {"\t", {named(KeyName::Tab)}},
      {"\x03", {Key::ctrl('C')}},
      {"\033", {named(KeyName::Esc)}},
      {"\033x", {named(KeyName::Esc), Key::character(U'x')}},
      {"\033[D\033[1;5D", {named(KeyName::Left), named(KeyName::CtrlLeft)}},
      {"\033[H\033[F\033[2~\033[3~", {named(KeyName::Home), named(KeyName::End),
                                     named(KeyName::Ins), named(KeyName::Del)}},
      {"\033[1;5F", {named(KeyName::CtrlEnd)}},
      {"\033OP", {Key::function(1)}},
      {"\033[99;3~z", {Key::character(U'z')}},  // unknown: dropped whole
      {"\033Ozq", {Key::character(U'q')}},
      {"\033[1;5", {}},                          // cut short: dropped
      {"\xc3\xa9", {Key::character(U'\u00e9')}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    // Fresh for each case, because decodeKeyBytes appends and never clears.
    std::deque<Key> keys;
    decodeKeyBytes(c.bytes, keys);
    // Copied into a vector because a deque does not compare with one.
    EXPECT_EQ(std::vector<Key>(keys.begin(), keys.end()), c.keys);
  }
}

}  // namespace
}  // namespace zkp
