/*
 * Drives LineEditor with key sequences held in tables and checks the state each one leaves. A row
 * is a Case: a list of Steps, then the text, cursor, insert mode and last result expected after
 * them. The function run plays a row on an editor of its own, so rows share nothing and their
 * order is free. Each table test gathers the rows for one side of the editor, such as words or the
 * length limit.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zkp {
namespace {

using Result = LineEditor::Result;

// One step of a key sequence: a run of typed characters or one key.
struct Step {
  // The constructors are implicit so that a row can mix literals, strings and keys in one list.
  // The pointer one is needed beside the string one: a literal would otherwise take two
  // user-defined conversions to become a Step, and the language allows only one.
  Step(const char32_t* typed) : text(typed) {}
  Step(std::u32string typed) : text(std::move(typed)) {}
  Step(Key k) : key(k), isKey(true) {}
  std::u32string text;
  Key key;
  // Tells which field counts: a typed step leaves key at its default, and a key step leaves text
  // empty.
  bool isKey = false;
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  std::u32string text;
  std::size_t cursor;
  bool insert;
  Result last;  // the result of the last key
};

constexpr Key kEnter = Key::named(KeyName::Enter);
constexpr Key kEsc = Key::named(KeyName::Esc);
constexpr Key kTab = Key::named(KeyName::Tab);
constexpr Key kBack = Key::named(KeyName::Backspace);
constexpr Key kDel = Key::named(KeyName::Del);
constexpr Key kIns = Key::named(KeyName::Ins);
constexpr Key kLeft = Key::named(KeyName::Left);
constexpr Key kRight = Key::named(KeyName::Right);
constexpr Key kHome = Key::named(KeyName::Home);
constexpr Key kEnd = Key::named(KeyName::End);
constexpr Key kWordLeft = Key::named(KeyName::CtrlLeft);
constexpr Key kWordRight = Key::named(KeyName::CtrlRight);
constexpr Key kCtrlEnd = Key::named(KeyName::CtrlEnd);

void run(const Case& c) {
  SCOPED_TRACE(c.name);
  LineEditor editor;
  // Key steps alone set this. A row of nothing but typed text therefore expects Continue, and in a
  // row that ends with typed text the expected result belongs to the key before it.
  Result last = Result::Continue;
  for (const Step& step : c.steps) {
    if (step.isKey) {
      last = editor.apply(step.key);
      continue;
    }
    // Typed characters must all be accepted, so one that is to be refused goes in its row as
    // Key::character. A failed ASSERT returns from run alone, and the caller's loop goes on to the
    // next row.
    for (char32_t ch : step.text) ASSERT_EQ(editor.apply(Key::character(ch)), Result::Continue);
  }
  EXPECT_EQ(editor.text(), c.text);
  EXPECT_EQ(editor.cursor(), c.cursor);
  EXPECT_EQ(editor.insertMode(), c.insert);
  EXPECT_EQ(last, c.last);
}

TEST(LineEditorTest, StartsEmptyInOverwriteMode) {
  LineEditor editor;
  EXPECT_EQ(editor.text(), U"");
  EXPECT_EQ(editor.cursor(), 0u);
  EXPECT_FALSE(editor.insertMode());
}

// Ins follows Home or Left in these rows because a cursor key turns insert mode off. In "inserts",
// Left goes from 3 to 2, then X and Y push c along: abXYc, cursor 4. In "overwrite past the end",
// X and Y replace ab and Z is appended.
TEST(LineEditorTest, TypesInOverwriteAndInsertMode) {
  // clang-format off
  const Case cases[] = {
      {"appends", {U"abc"}, U"abc", 3, false, Result::Continue},
      {"overwrites", {U"abc", kHome, U"X"}, U"Xbc", 1, false, Result::Continue},
      {"overwrite past the end", {U"ab", kHome, U"XYZ"}, U"XYZ", 3, false, Result::Continue},
      {"inserts", {U"abc", kLeft, kIns, U"XY"}, U"abXYc", 4, true, Result::Continue},
      {"Ins switches back", {U"ab", kHome, kIns, kIns, U"X"}, U"Xb", 1, false, Result::Continue},
      {"Ctrl+R is Ins", {U"ab", kHome, Key::ctrl('R'), U"X"}, U"Xab", 1, true, Result::Continue},
      {"Latin-1 letter", {U"Jos\u00e9"}, U"Jos\u00e9", 4, false, Result::Continue},
      {"combining mark refused", {U"e", Key::character(U'\u0301')}, U"e", 1, false,
       Result::Refused},
      {"wide character refused", {Key::character(U'\u4E00')}, U"", 0, false, Result::Refused},
      {"control character refused", {Key::character(7)}, U"", 0, false, Result::Refused},
  };
  // clang-format on
  for (const Case& c : cases) run(c);
}

// In the last row Left goes to 3, Backspace takes c and leaves the cursor at 2, and Del takes d
// from under it, which gives ab with insert mode still on.
TEST(LineEditorTest, DeletesCharactersAndTheAnswer) {
  // clang-format off
  const Case cases[] = {
      {"Backspace", {U"abc", kBack}, U"ab", 2, false, Result::Continue},
      {"Backspace mid-answer", {U"abc", kLeft, kBack}, U"ac", 1, false, Result::Continue},
      {"Backspace at the start", {U"abc", kHome, kBack}, U"bc", 0, false, Result::Continue},
      {"Backspace on nothing", {kBack}, U"", 0, false, Result::Continue},
      {"Ctrl+H is Backspace", {U"abc", Key::ctrl('H')}, U"ab", 2, false, Result::Continue},
      {"Del", {U"abc", kHome, kDel}, U"bc", 0, false, Result::Continue},
      {"Del at the end", {U"abc", kDel}, U"abc", 3, false, Result::Continue},
      {"Ctrl+End", {U"abcd", kLeft, kLeft, kCtrlEnd}, U"ab", 2, false, Result::Continue},
      {"Ctrl+E is Ctrl+End", {U"abcd", kHome, Key::ctrl('E')}, U"", 0, false, Result::Continue},
      {"Esc", {U"abc", kLeft, kEsc}, U"", 0, false, Result::Continue},
      {"Ctrl+U is Esc", {U"abc", Key::ctrl('U')}, U"", 0, false, Result::Continue},
      {"deletes keep insert mode",
       {U"abcd", kLeft, kIns, kBack, kDel}, U"ab", 2, true, Result::Continue},
  };
  // clang-format on
  for (const Case& c : cases) run(c);
}

// Right from 2 in ab asks for place 3, past the end, so a blank is added to make room. In the last
// row the cursor goes from 3 to 0, 1, 3 and 2.
TEST(LineEditorTest, MovesTheCursor) {
  // clang-format off
  const Case cases[] = {
      {"Left stops at the start", {U"ab", kLeft, kLeft, kLeft}, U"ab", 0, false, Result::Continue},
      {"Right", {U"ab", kHome, kRight}, U"ab", 1, false, Result::Continue},
      {"Right at the end appends a blank", {U"ab", kRight}, U"ab ", 3, false, Result::Continue},
      {"Right on nothing", {kRight, kRight}, U"  ", 2, false, Result::Continue},
      {"Home", {U"abc", kHome}, U"abc", 0, false, Result::Continue},
      {"End", {U"abc", kHome, kEnd}, U"abc", 3, false, Result::Continue},
      {"Ctrl+K, Ctrl+N", {U"abc", Key::ctrl('K'), kRight, Key::ctrl('N'), kLeft},
       U"abc", 2, false, Result::Continue},
  };
  // clang-format on
  for (const Case& c : cases) run(c);
}

TEST(LineEditorTest, MovesByWords) {
  // The words start at 0, 5, 9 and 13 and the length is 15; the hyphen parts bar from baz. Word
  // left from the end stops at 13, 9, 5 and 0. Word right from 13 finds no further word and stops
  // at 15.
  const std::u32string text = U"foo  bar-baz 42";
  // clang-format off
  const Case cases[] = {
      {"back one", {text, kWordLeft}, text, 13, false, Result::Continue},
      {"back two", {text, kWordLeft, kWordLeft}, text, 9, false, Result::Continue},
      {"back from inside a word", {text, kLeft, kLeft, kLeft, kLeft, kWordLeft},
       text, 9, false, Result::Continue},
      {"back to the first", {text, kWordLeft, kWordLeft, kWordLeft, kWordLeft},
       text, 0, false, Result::Continue},
      {"back at the start", {text, kHome, kWordLeft}, text, 0, false, Result::Continue},
      {"forward one", {text, kHome, kWordRight}, text, 5, false, Result::Continue},
      {"forward from inside a word", {text, kHome, kRight, kWordRight, kWordRight},
       text, 9, false, Result::Continue},
      {"forward past the last", {text, kWordLeft, kWordRight}, text, 15, false, Result::Continue},
      {"no word before", {U"  ab", kHome, kRight, kWordLeft}, U"  ab", 0, false, Result::Continue},
      {"no word after", {U"ab  ", kHome, kWordRight}, U"ab  ", 4, false, Result::Continue},
      {"Ctrl+B, Ctrl+F", {text, Key::ctrl('B'), Key::ctrl('B'), Key::ctrl('F')},
       text, 13, false, Result::Continue},
      {"letters beyond ASCII", {U"Se\u00f1or \u00d1u", kWordLeft, kWordLeft},
       U"Se\u00f1or \u00d1u", 0, false, Result::Continue},
      {"symbols separate words", {U"a\u20acb", kWordLeft}, U"a\u20acb", 2, false, Result::Continue},
      {"a full stop beyond ASCII separates words", {U"a\u1362b", kWordLeft},
       U"a\u1362b", 2, false, Result::Continue},
      {"a space mark separates words", {U"a\u1680b", kHome, kWordRight},
       U"a\u1680b", 2, false, Result::Continue},
      {"a letter past U+1FFF joins a word", {U"a\u2c60b", kWordLeft},
       U"a\u2c60b", 0, false, Result::Continue},
  };
  // clang-format on
  for (const Case& c : cases) run(c);
}

// Tab types 8 - cursor % 8 blanks by the rules for typed characters: 5 from 3, but 8 from 8.
// Overwriting from the start of abc covers its 3 letters and appends 5 blanks; inserting there
// pushes abc along to 8.
TEST(LineEditorTest, TabsToTheNextMultipleOfEight) {
  const std::u32string eight(8, U' ');
  // clang-format off
  const Case cases[] = {
      {"from the start", {kTab}, eight, 8, false, Result::Continue},
      {"from 3", {U"abc", kTab}, U"abc     ", 8, false, Result::Continue},
      {"a full 8 from 8", {U"abcdefgh", kTab}, U"abcdefgh" + eight, 16, false, Result::Continue},
      {"overwrites", {U"abcdefghij", kHome, kTab}, eight + U"ij", 8, false, Result::Continue},
      {"overwrites and appends", {U"abc", kHome, kTab}, eight, 8, false, Result::Continue},
      {"inserts", {U"abc", kHome, kIns, kTab}, eight + U"abc", 8, true, Result::Continue},
      {"Ctrl+I is Tab", {U"ab", Key::ctrl('I')}, U"ab      ", 8, false, Result::Continue},
  };
  // clang-format on
  for (const Case& c : cases) run(c);
}

// A refusal must leave text, cursor and mode as they were. Overwriting a full answer is still
// accepted, since the length stays at 255. Right at the end would need place 256 and is refused
// before insert mode is cleared.
TEST(LineEditorTest, RefusesWhatWouldPassTheLimit) {
  const std::u32string full(LineEditor::kMaxLength, U'a');
  const std::u32string almost(LineEditor::kMaxLength - 1, U'a');
  // At 247 a Tab is one blank and ends at 248.
  const std::u32string tabFits(247, U'a');
  // At 250 a Tab is 6 blanks and would end at 256, one past the limit, so none is typed.
  const std::u32string tabPasses(250, U'a');
  std::u32string xThenFull = full;
  xThenFull[0] = U'x';
  // clang-format off
  const Case cases[] = {
      {"typing at the end", {full, Key::character(U'x')}, full, 255, false, Result::Refused},
      {"overwrite still types", {full, kHome, U"x"}, xThenFull, 1, false,
       Result::Continue},
      {"insert refused, mode kept", {full, kHome, kIns, Key::character(U'x')}, full, 0, true,
       Result::Refused},
      {"Right at the end, mode kept", {full, kIns, kRight}, full, 255, true, Result::Refused},
      {"Right up to the limit", {almost, kRight}, almost + U" ", 255, false,
       Result::Continue},
      {"a Tab that fits", {tabFits, kTab}, tabFits + U" ", 248, false, Result::Continue},
      {"a Tab that passes, refused whole", {tabPasses, kTab}, tabPasses, 250, false,
       Result::Refused},
  };
  // clang-format on
  for (const Case& c : cases) run(c);
}

// Pressing Ins first shows whether the key under test clears insert mode: Enter, the cursor keys,
// Ctrl+End and Esc do, while Ctrl+C, Up, F1 and Ctrl+Z leave it on. In the last row Home clears it
// and the second Ins sets it again; x goes in at 0, then Tab inserts 7 blanks from 1, so ab moves
// to 8.
TEST(LineEditorTest, CursorKeysEndsAndModeSwitches) {
  // clang-format off
  const Case cases[] = {
      {"Enter", {U"ab", kIns, kEnter}, U"ab", 2, false, Result::Enter},
      {"Ctrl+M is Enter", {U"ab", Key::ctrl('M')}, U"ab", 2, false, Result::Enter},
      {"Ctrl+J is Enter", {U"ab", Key::ctrl('J')}, U"ab", 2, false, Result::Enter},
      {"Ctrl+C breaks, text kept", {U"abc", kLeft, kIns, Key::ctrl('C')}, U"abc", 2, true,
       Result::Break},
      {"Up", {U"ab", kIns, Key::named(KeyName::Up)}, U"ab", 2, true, Result::Refused},
      {"Down", {U"ab", Key::named(KeyName::Down)}, U"ab", 2, false, Result::Refused},
      {"PageUp", {U"ab", Key::named(KeyName::PageUp)}, U"ab", 2, false, Result::Refused},
      {"PageDown", {U"ab", Key::named(KeyName::PageDown)}, U"ab", 2, false, Result::Refused},
      {"F1 does nothing", {U"ab", kIns, Key::function(1)}, U"ab", 2, true, Result::Continue},
      {"Ctrl+A does nothing", {U"ab", Key::ctrl('A')}, U"ab", 2, false, Result::Continue},
      {"Ctrl+Z does nothing", {U"ab", kIns, Key::ctrl('Z')}, U"ab", 2, true, Result::Continue},
      {"Other does nothing", {U"ab", Key::named(KeyName::Other)}, U"ab", 2, false,
       Result::Continue},
      {"Left ends insert", {U"ab", kIns, kLeft}, U"ab", 1, false, Result::Continue},
      {"Right ends insert", {U"ab", kHome, kIns, kRight}, U"ab", 1, false, Result::Continue},
      {"Home ends insert", {U"ab", kIns, kHome}, U"ab", 0, false, Result::Continue},
      {"End ends insert", {U"ab", kIns, kEnd}, U"ab", 2, false, Result::Continue},
      {"word left ends insert", {U"ab", kIns, kWordLeft}, U"ab", 0, false, Result::Continue},
      {"word right ends insert", {U"ab", kIns, kWordRight}, U"ab", 2, false, Result::Continue},
      {"Ctrl+End ends insert", {U"ab", kIns, kCtrlEnd}, U"ab", 2, false, Result::Continue},
      {"Esc ends insert", {U"ab", kIns, kEsc}, U"", 0, false, Result::Continue},
      {"typing keeps insert", {U"ab", kIns, kHome, kIns, U"x", kTab}, U"x       ab", 8, true,
       Result::Continue},
  };
  // clang-format on
  for (const Case& c : cases) run(c);
}

}  // namespace
}  // namespace zkp
