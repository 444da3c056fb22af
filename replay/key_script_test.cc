/*
 * Checks the parser of key scripts and the keyboard that plays them back. Tables of scripts go
 * through parseKeyScript in two ways: keysOf unwraps a good parse so that its keys compare as one
 * list, while the error table looks at the KeyScriptError itself. The last test hands a ready key
 * list straight to ScriptKeyboard, without the parser.
 */
#include "replay/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zkp {
namespace {

using namespace std::string_view_literals;

constexpr Key kEnter = Key::named(KeyName::Enter);
constexpr Key ch(char32_t c) { return Key::character(c); }
constexpr Key named(KeyName n) { return Key::named(n); }

// A failed parse is recorded as a test failure with its position, and the empty list returned lets
// the caller go on to its remaining cases.
std::vector<Key> keysOf(std::string_view script) {
  auto result = parseKeyScript(script);
  if (auto* error = std::get_if<KeyScriptError>(&result)) {
    ADD_FAILURE() << "script did not parse: " << error->line << ":" << error->column << ": "
                  << error->message;
    return {};
  }
  return std::get<std::vector<Key>>(result);
}

struct KeysCase {
  // A plain literal turned into a view ends at its first NUL, so a script that holds one needs the
  // `sv` suffix.
  std::string_view script;
  std::vector<Key> keys;
};

TEST(KeyScriptTest, GivesOneKeyForEachCharacterNameAndLineEnd) {
  // CR LF is one Enter but LF CR is two. In "\r\r\n\n" the first CR stands alone, the CR LF after
  // it is one line end and the last LF another: three Enters.
  const std::vector<KeysCase> cases = {
      {"", {}},
      {"ab 1", {ch('a'), ch('b'), ch(' '), ch('1')}},
      {"a\nb\rc\r\nd", {ch('a'), kEnter, ch('b'), kEnter, ch('c'), kEnter, ch('d')}},
      {"\r\r\n\n", {kEnter, kEnter, kEnter}},
      {"\n\r", {kEnter, kEnter}},
      {"caf\xc3\xa9 \xe2\x82\xac\xf0\x9f\x98\x80",
       {ch('c'), ch('a'), ch('f'), ch(U'\u00e9'), ch(' '), ch(U'\u20ac'), ch(U'\U0001F600')}},
      {"<lt>x>", {ch('<'), ch('x'), ch('>')}},
      {"<Enter><ESC><tab><BS><Del><Ins>",
       {kEnter, named(KeyName::Esc), named(KeyName::Tab), named(KeyName::Backspace),
        named(KeyName::Del), named(KeyName::Ins)}},
      {"<Left><RIGHT><up><Down><Home><end><PgUp><pgdn>",
       {named(KeyName::Left), named(KeyName::Right), named(KeyName::Up), named(KeyName::Down),
        named(KeyName::Home), named(KeyName::End), named(KeyName::PageUp),
        named(KeyName::PageDown)}},
      {"<C-Left><c-right><C-END>",
       {named(KeyName::CtrlLeft), named(KeyName::CtrlRight), named(KeyName::CtrlEnd)}},
      {"<C-A><c-z><C-C><C-H><C-I><C-J><C-M>",
       {Key::ctrl('A'), Key::ctrl('Z'), Key::ctrl('C'), Key::ctrl('H'), Key::ctrl('I'),
        Key::ctrl('J'), Key::ctrl('M')}},
      {"<F1><f9><F10><F11><f12>",
       {Key::function(1), Key::function(9), Key::function(10), Key::function(11),
        Key::function(12)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(keysOf(c.script), c.keys) << "script: " << c.script;
  }
}

TEST(KeyScriptTest, RawControlCharactersAreTheKeysATerminalSends) {
  // One for each character of the script compared with it below: 0, 28, 31, U+0080 and U+009F.
  const std::vector<Key> other(5, named(KeyName::Other));
  EXPECT_EQ(keysOf("\t\x1b\x7f"), (std::vector<Key>{named(KeyName::Tab), named(KeyName::Esc),
                                                    named(KeyName::Backspace)}));
  // The byte is the letter's place in the alphabet: 0x0b is 11, so Ctrl+K.
  EXPECT_EQ(keysOf("\x01\x03\x08\x0b\x0c\x1a"),
            (std::vector<Key>{Key::ctrl('A'), Key::ctrl('C'), Key::ctrl('H'), Key::ctrl('K'),
                              Key::ctrl('L'), Key::ctrl('Z')}));
  // NUL, 28 to 31, and the C1 controls written in UTF-8.
  EXPECT_EQ(keysOf("\0\x1c\x1f\xc2\x80\xc2\x9f"sv), other);
  // U+00A0 is the first character past the C1 controls, so it must come through as itself.
  EXPECT_EQ(keysOf("\xc2\xa0"), std::vector<Key>{ch(U'\u00a0')});
}

struct ErrorCase {
  std::string_view script;
  int line;
  int column;
  std::string_view message;  // a part of the message
};

TEST(KeyScriptTest, ReportsWhereAScriptCannotBeParsed) {
  // Two characters of two bytes each put the `<` of the fourth case in column 3, not 5. A cut-off
  // UTF-8 sequence is reported where it starts, and in "<\xff>" the bad byte is reported rather
  // than the `<` before it.
  const std::vector<ErrorCase> cases = {
      {"<Foo>", 1, 1, "unknown key name '<Foo>'"},
      {"ab\n  <F13>", 2, 3, "'<F13>'"},
      {"a\r\nb\r\nc<x>", 3, 2, "'<x>'"},
      {"\xc3\xa9\xc3\xa9<x>", 1, 3, "'<x>'"},
      {"<>", 1, 1, "'<>'"},
      {"<F0>", 1, 1, "unknown"},
      {"<F01>", 1, 1, "unknown"},
      {"<C-1>", 1, 1, "unknown"},
      {"<C->", 1, 1, "unknown"},
      {"<C-AB>", 1, 1, "unknown"},
      {"< Enter>", 1, 1, "unknown"},
      {"x<Enter", 1, 2, "without a closing '>'"},
      {"<", 1, 1, "without a closing '>'"},
      {"<Enter\n>", 1, 1, "without a closing '>'"},
      {"\xff", 1, 1, "UTF-8"},
      {"ab\xc3", 1, 3, "UTF-8"},
      {"\xc0\xaf", 1, 1, "UTF-8"},       // overlong '/'
      {"a\xed\xa0\x80", 1, 2, "UTF-8"},  // a surrogate
      {"\xc3\xa9\n\xe2\x82", 2, 1, "UTF-8"},
      {"<\xff>", 1, 2, "UTF-8"},
  };
  for (const auto& c : cases) {
    auto result = parseKeyScript(c.script);
    const auto* error = std::get_if<KeyScriptError>(&result);
    // The lines below read through `error`, so a script that parses has to stop the test here.
    ASSERT_NE(error, nullptr) << "script parsed: " << c.script;
    EXPECT_EQ(error->line, c.line) << c.script;
    EXPECT_EQ(error->column, c.column) << c.script;
    EXPECT_NE(error->message.find(c.message), std::string::npos)
        << c.script << " gave: " << error->message;
  }
}

TEST(ScriptKeyboardTest, YieldsTheKeysInOrderThenNothingForGood) {
  ScriptKeyboard keyboard({ch('a'), kEnter, ch('b')});
  EXPECT_EQ(keyboard.next(), ch('a'));
  keyboard.discardTypeAhead();  // a script types nothing ahead
  EXPECT_EQ(keyboard.next(), kEnter);
  EXPECT_EQ(keyboard.next(), ch('b'));
  EXPECT_EQ(keyboard.next(), Key::none());
  // A second read past the end shows that the end lasts.
  EXPECT_EQ(keyboard.next(), Key::none());
}

}  // namespace
}  // namespace zkp
