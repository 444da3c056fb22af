#include "console/console.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "console/line_editor.h"
#include "console/utf8.h"
#include "tests/fakes.h"

namespace zkp {
namespace {

using testing::FakeConsole;
using testing::MemoryCardStore;
constexpr auto kSemi = PrintSeparator::Semicolon;
constexpr auto kComma = PrintSeparator::Comma;
constexpr auto kEol = PrintSeparator::EndOfLine;
constexpr auto kCard = PrintTarget::CardFile;

// A 1-based cursor position; col may be 81, one past the last cell, while a wrap is pending.
struct At {
  int row, col;
};

void expectCursor(const Console& c, At at) {
  EXPECT_EQ(c.screen().row(), at.row);
  EXPECT_EQ(c.screen().col(), at.col);
}

TEST(ConsolePrintTest, PlacementOfItemsOnTheLine) {
  // An item that would cross column 80 moves whole to the next row, unless it starts at column 1,
  // where moving would gain nothing. From column 79 "abc" would need 79 to 81, so it starts row 2
  // and leaves the cursor at 4; 111 characters from column 1 fill row 1 and put 31 on row 2. Comma
  // zones are 14 columns wide and start at 1, 15, 29, 43 and 57; from column 57 onward a comma
  // ends the line.
  struct Case {
    const char* name;
    int startCol;
    std::string item;
    PrintSeparator sep;
    At after;
  } cases[] = {
      {"fits exactly", 78, "abc", kSemi, {1, 81}},
      {"too long moves on", 79, "abc", kSemi, {2, 4}},
      {"at column 1 wraps instead", 1, std::string(111, 'x'), kSemi, {2, 32}},
      {"80 then line end leaves no empty row", 1, std::string(80, 'x'), kEol, {2, 1}},
      {"comma after column 55 goes to 57", 1, std::string(55, 'x'), kComma, {1, 57}},
      {"comma after column 56 ends the line", 1, std::string(56, 'x'), kComma, {2, 1}},
      {"comma at a zone start moves a whole zone", 15, "", kComma, {1, 29}},
      {"comma at column 1", 1, "", kComma, {1, 15}},
      {"comma at column 81 ends the line", 1, std::string(80, 'x'), kComma, {2, 1}},
      {"empty text writes nothing", 40, "", kSemi, {1, 40}},
  };
  for (const Case& c : cases) {
    // The expectations sit in a shared helper, so a failure would report the helper's line alone;
    // the trace adds the name of the case.
    SCOPED_TRACE(c.name);
    FakeConsole f;
    // Single dashes always fit, so startCol - 1 of them put the cursor exactly at startCol without
    // setting off the move to the next row.
    for (int i = 1; i < c.startCol; ++i) f.console.printText("-", kSemi);
    f.console.printText(c.item, c.sep);
    expectCursor(f.console, c.after);
  }
}

TEST(ConsolePrintTest, OneDigitNumberAtColumn78FillsColumn80) {
  FakeConsole f;
  f.console.printText(std::string(77, '-'), kSemi);
  // The number takes three cells, a sign position, the digit and a trailing blank: 77 + 3 = 80, so
  // it still fits. The blank occupies column 80 though rowText leaves it out, which is why the
  // cursor is at 81 and the next item starts row 2.
  f.console.printNumber(7.0f, kSemi);
  EXPECT_EQ(f.console.screen().rowText(1), std::string(77, '-') + " 7");
  expectCursor(f.console, {1, 81});
  f.console.printText("z", kSemi);
  EXPECT_EQ(f.console.screen().rowText(2), "z");
}

TEST(ConsolePrintTest, NumbersCarrySignPositionAndTrailingBlank) {
  FakeConsole f;
  f.console.printText("Popularity = ", kSemi);
  f.console.printNumber(3.0f, kEol);
  f.console.printText("you have $", kSemi);
  f.console.printNumber(std::int32_t{40000000}, kEol);
  f.console.printNumber(-0.25f, kSemi);
  f.console.printNumber(std::int32_t{-50000}, kSemi);
  EXPECT_EQ(f.text(), "Popularity =  3\nyou have $ 40000000\n-.25 -50000\n");
  // The trailing blanks that the text comparison cannot see are counted here: "-.25 " is 5 columns
  // and "-50000 " is 7, so the next free column is 13.
  expectCursor(f.console, {3, 13});
}

TEST(ConsoleCardTest, ZonesLineEndsAndNumbersInTheCardFile) {
  FakeConsole f;
  f.console.openCard();
  f.console.printText("ZKP Monday Blitz", kComma, kCard);
  f.console.printNumber(0.0f, kSemi, kCard);
  f.console.printNumber(0.0f, kComma, kCard);
  f.console.printText("Ace", kComma, kCard);
  f.console.printText(std::string(70, 'x'), kComma, kCard);  // pads past column 80
  f.console.printNumber(3.0f, kEol, kCard);
  f.console.printText("", kComma, kCard);  // 14 blanks at column 0
  f.console.printText("|", kEol, kCard);
  f.console.closeCard();
  // Card zones are also 14 wide but count from column 0 and never wrap. The title ends at 16 and
  // is padded to 28; two numbers of three characters reach 34, padded to 42; "Ace" ends at 45,
  // padded to 56. The 70 x's end at 126, which is 9 * 14 and so a zone start already, and the
  // comma therefore adds a full 14 blanks.
  const std::string line1 = std::string("ZKP Monday Blitz") + std::string(12, ' ') + " 0  0 " +
                            std::string(8, ' ') + "Ace" + std::string(11, ' ') +
                            std::string(70, 'x') + std::string(14, ' ') + " 3 \r\n";
  // The second line begins with a full zone of blanks, which shows that the column count returns
  // to 0 after a line end.
  EXPECT_EQ(f.card.bytes, line1 + std::string(14, ' ') + "|\r\n");
  EXPECT_EQ(f.text(), "");  // nothing reached the screen
}

TEST(ConsoleCardTest, QuotedFieldsAreWrittenUnchanged) {
  FakeConsole f;
  f.console.openCard();
  // Blanks inside a field are kept, and a quote inside a field is neither doubled nor escaped.
  const std::string_view fields[] = {"A", " def ", "B\"q"};
  f.console.writeQuotedFields(fields);
  f.console.closeCard();
  EXPECT_EQ(f.card.bytes, "\"A\",\" def \",\"B\"q\"\r\n");
}

TEST(ConsoleAskTest, PromptGetsQuestionMarkAndAnswerStays) {
  FakeConsole f;
  f.keyboard.type(U"  Ace  \n");
  EXPECT_EQ(f.console.askText("What is your name"), "Ace");
  // The screen keeps the leading blanks as typed, while the returned answer has lost the blanks at
  // both ends.
  EXPECT_EQ(f.text(), "What is your name?   Ace\n");
  expectCursor(f.console, {2, 1});
  ASSERT_EQ(f.frames.frames.size(), 1u);
  EXPECT_EQ(f.frames.frames[0].reason, FrameReason::Answer);
  // The prompt is 17 characters and "? " adds two, so column 20 is where the answer starts: the
  // frame is taken before any key is read.
  EXPECT_EQ(f.frames.frames[0].col, 20);
}

TEST(ConsoleAskTest, PromptWithoutQuestionMark) {
  FakeConsole f;
  f.keyboard.type(U"3\n");
  // With questionMark false nothing is added, not even a blank, so the answer begins right behind
  // the prompt's own mark.
  EXPECT_EQ(f.console.askNumber("Which one do you want to change?", false), 3.0f);
  EXPECT_EQ(f.text(), "Which one do you want to change?3\n");
}

// One call reads all four answers, since each refusal prints its reason and asks again. 41 nines
// exceed single precision's range of about 3.4e38, a trailing % is a type mismatch, and "5x" gets
// no reason line of its own. Blanks inside a number are skipped, so "1 2" is accepted as 12.
TEST(ConsoleAskTest, RefusedAnswersAreAskedAgainWithTheirReason) {
  FakeConsole f;
  f.keyboard.type(U"5x\n");
  f.keyboard.type(std::u32string(41, U'9') + U"\n");
  f.keyboard.type(U"1.5%\n");
  f.keyboard.type(U"1 2\n");
  EXPECT_EQ(f.console.askNumber("What do you want to go to"), 12.0f);
  const std::string p = "What do you want to go to? ";
  EXPECT_EQ(f.text(), p + "5x\n\nRedo from start\n" +                                     //
                          p + std::string(41, '9') + "\n\nOverflow\nRedo from start\n" +  //
                          p + "1.5%\n\nType mismatch\nRedo from start\n" +                //
                          p + "1 2\n");
  ASSERT_EQ(f.frames.frames.size(), 4u);
  // Row 1 holds the refused answer, row 2 is blank and row 3 has "Redo from start", so the second
  // prompt lands on row 4.
  EXPECT_EQ(f.frames.frames[1].row, 4);  // the prompt again, under "Redo from start"
}

TEST(ConsoleAskTest, TextWithCommaIsAskedAgainUnlessQuoted) {
  FakeConsole f;
  // An opening quote is enough to make the comma part of the text; the closing one may be left
  // out, and the quote itself is not returned.
  f.keyboard.type(U"Lowe, Brick\n\"Lowe, Brick\n");
  EXPECT_EQ(f.console.askText("Name"), "Lowe, Brick");
  EXPECT_EQ(f.text(), "Name? Lowe, Brick\n\nRedo from start\nName? \"Lowe, Brick\n");
}

TEST(ConsoleEditTest, LongAnswerRunsOnIntoTheNextRowAndShrinksCleanly) {
  FakeConsole f;
  f.keyboard.type(std::u32string(80, U'a'));
  for (int i = 0; i < 10; ++i) f.keyboard.press(Key::named(KeyName::Backspace));
  // Enter accepts the whole answer wherever the cursor stands, so going Home first must not cut it
  // short.
  f.keyboard.press(Key::named(KeyName::Home));
  f.keyboard.press(Key::named(KeyName::Enter));
  EXPECT_EQ(f.console.askText("Name"), std::string(70, 'a'));
  // "Name? " is 6 columns: 80 characters ran on into row 2, and the 70
  // left after the deletions end on row 1 with row 2 blank again.
  EXPECT_EQ(f.text(), "Name? " + std::string(70, 'a') + "\n");
  expectCursor(f.console, {2, 1});
}

TEST(ConsoleEditTest, AnswerCutShortAtOnceBlanksTheRowsItLeft) {
  FakeConsole f;
  // From column 7 the answer takes 74 cells of row 1, 80 of row 2 and 6 of row 3. Deleting
  // everything with one key means the redraw has to blank by the old length; clearing only one
  // cell per key would leave rows 2 and 3 filled.
  f.keyboard.type(std::u32string(160, U'a'));
  f.keyboard.press(Key::named(KeyName::Home));
  f.keyboard.press(Key::named(KeyName::CtrlEnd));  // deletes to the end in one key
  f.keyboard.type(U"b");
  f.keyboard.press(Key::named(KeyName::Enter));
  EXPECT_EQ(f.console.askText("Name"), "b");
  EXPECT_EQ(f.text(), "Name? b\n");
  expectCursor(f.console, {2, 1});
}

TEST(ConsoleEditTest, CursorFollowsTheEditorAcrossTheRowEdge) {
  FakeConsole f;
  f.console.printText(std::string(70, '-'), kSemi);  // prompt ends at column 76
  f.keyboard.type(U"abcd");
  // Left and Right take the cursor from 81 to 80 and back. The pending wrap has to survive that,
  // or 'e' would not land at the start of row 2.
  f.keyboard.press(Key::named(KeyName::Left));
  f.keyboard.press(Key::named(KeyName::Right));
  f.keyboard.type(U"e");
  f.keyboard.press(Key::named(KeyName::Enter));
  f.console.askText("Name");
  // After "abcd" (columns 77 to 80) the cursor stood at 81; 'e' wrapped.
  EXPECT_EQ(f.console.screen().rowText(2), "e");
  // The answer ended on row 2, so Enter moves on to row 3.
  expectCursor(f.console, {3, 1});
}

TEST(ConsoleEditTest, TheRowShowsTheAnswerAfterEveryKindOfEdit) {
  // Keys typed at the end move the cursor on by one cell; every other edit
  // draws the answer again: each case mixes the two, and the row must hold
  // the answer alone, nothing left of what stood before.
  const Key home = Key::named(KeyName::Home);
  const Key end = Key::named(KeyName::End);
  const Key left = Key::named(KeyName::Left);
  const Key right = Key::named(KeyName::Right);
  const Key del = Key::named(KeyName::Del);
  const Key back = Key::named(KeyName::Backspace);
  const Key esc = Key::named(KeyName::Esc);
  const Key ins = Key::named(KeyName::Ins);
  const Key tab = Key::named(KeyName::Tab);
  const auto ch = [](char32_t c) { return Key::character(c); };
  // The rows also fix the editor's rules: typing overwrites until Ins is pressed, Right at the end
  // of the text appends a blank, and Tab after seven characters adds a single blank to reach the
  // next stop of eight.
  const struct {
    const char* name;
    std::vector<Key> keys;
    std::string row;
  } cases[] = {
      {"typed", {ch('a'), ch('b'), ch('c')}, "Name? abc"},
      {"deleted at the start, typed at the end",
       {ch('a'), ch('b'), ch('c'), home, del, end, ch('d')},
       "Name? bcd"},
      {"backspace, then typed", {ch('a'), ch('b'), back, ch('c')}, "Name? ac"},
      {"overwritten in the middle", {ch('a'), ch('b'), ch('c'), left, left, ch('x')}, "Name? axc"},
      {"inserted in the middle",
       {ch('a'), ch('b'), left, ins, ch('x'), end, ch('y')},
       "Name? axby"},
      {"a blank past the end", {ch('a'), right, ch('b')}, "Name? a b"},
      {"a tab of one blank at the end",
       {ch('a'), ch('b'), ch('c'), ch('d'), ch('e'), ch('f'), ch('g'), tab, ch('h')},
       "Name? abcdefg h"},
      {"cleared, then shorter", {ch('a'), ch('b'), ch('c'), esc, ch('x')}, "Name? x"},
      {"a refused key changes nothing", {ch('a'), Key::named(KeyName::Up), ch('b')}, "Name? ab"},
  };
  for (const auto& c : cases) {
    // What the row shows at each present: after 0, 1, 2 ... keys.
    struct RowShown : Display {
      // Records the first row at each present, so that a wrong intermediate drawing is caught even
      // if a later key would cover it up.
      void present(const Screen& screen) override { rows.push_back(screen.rowText(1)); }
      void bell() override {}
      std::vector<std::string> rows;
    } display;
    testing::FakeKeyboard keyboard;
    MemoryCardStore card;
    // The fake keyboard serves as both the key source and the listener for waits; the null sink
    // means no frames are taken.
    Console console({keyboard, display, card, nullptr, &keyboard});
    for (const Key& k : c.keys) keyboard.press(k);
    keyboard.press(Key::named(KeyName::Enter));
    console.askText("Name");
    // A second editor gets the same keys and supplies the expected text after each one, so the
    // drawing is compared with the editor's state and not with a hand-written list.
    LineEditor editor;
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      editor.apply(c.keys[i]);
      std::string want = "Name? " + encodeUtf8(editor.text());
      // rowText leaves out trailing blanks, so the expected row must lose them too. The prompt
      // always contains a non-blank character, so the search cannot come back empty-handed.
      want.erase(want.find_last_not_of(' ') + 1);
      // Row 0 is the prompt before any key, so key i shows in row i + 1. This relies on one
      // present per key, refused keys included; the assertion stops the test before an index past
      // the end.
      ASSERT_GT(display.rows.size(), i + 1) << c.name;
      EXPECT_EQ(display.rows[i + 1], want) << c.name << ", after key " << i + 1;
    }
    EXPECT_EQ(console.screen().rowText(1), c.row) << c.name;
  }
}

TEST(ConsoleEditTest, RefusedKeyRingsTheBell) {
  FakeConsole f;
  f.keyboard.press(Key::named(KeyName::Up));
  f.keyboard.type(U"\n");
  f.console.askText("Name");
  // The count is exactly one: Up is refused and rings, while Enter does not.
  EXPECT_EQ(f.display.bells, 1);
}

TEST(ConsoleEditTest, AnswerOnTheLastRowScrollsAsItGrows) {
  FakeConsole f;
  // 23 line ends put the prompt on row 24, the last. It holds "Name? " and 74 characters; the
  // other 16 force one scroll and Enter forces another, so the two rows end up as 22 and 23 with
  // an empty row 24 below.
  for (int i = 0; i < 23; ++i) f.console.printText("row", kEol);
  f.keyboard.type(std::u32string(90, U'b') + U"\n");
  f.console.askText("Name");
  EXPECT_EQ(f.console.screen().rowText(22), "Name? " + std::string(74, 'b'));
  EXPECT_EQ(f.console.screen().rowText(23), std::string(16, 'b'));
  EXPECT_EQ(f.console.screen().rowText(24), "");
  expectCursor(f.console, {24, 1});
}

TEST(ConsoleWaitTest, EachKeySatisfiesOneWait) {
  FakeConsole f;
  f.keyboard.press(Key::named(KeyName::Left));
  // Ctrl+C breaks only while an answer is being read; in a plain key wait it satisfies the wait
  // like any other key.
  f.keyboard.press(Key::ctrl('C'));  // an ordinary key here
  f.console.waitKey();
  f.console.waitKey();
  EXPECT_EQ(f.keyboard.taken, 2);
  EXPECT_EQ(f.text(), "");
  ASSERT_EQ(f.frames.frames.size(), 2u);
  EXPECT_EQ(f.frames.frames[0].reason, FrameReason::Key);
}

TEST(ConsoleEndTest, BreakWritesBreakAfterTheAnswerAndWaitsForOneKey) {
  FakeConsole f;
  f.console.openCard();
  f.console.printText("card", kSemi, kCard);
  f.keyboard.type(U"Acey");
  // The cursor is sent to the start so that "*Break*" is seen to go behind the whole answer
  // instead of overwriting it.
  f.keyboard.press(Key::named(KeyName::Home));
  f.keyboard.press(Key::ctrl('C'));
  f.keyboard.type(U"x");
  EXPECT_THROW(f.console.askText("What is your name"), ProgramEnd);
  EXPECT_EQ(f.text(), "What is your name? Acey*Break*\nHit any key to return to system\n");
  expectCursor(f.console, {3, 1});
  EXPECT_EQ(f.keyboard.discards, 1);
  EXPECT_TRUE(f.keyboard.keys.empty());
  // Text printed without a line end still reaches the card, because the break closes the file on
  // its way out.
  EXPECT_EQ(f.card.bytes, "card");
  EXPECT_FALSE(f.card.isOpen);
  EXPECT_EQ(f.frames.frames.back().reason, FrameReason::Key);
}

TEST(ConsoleEndTest, CardFaultNamesTheOperationAndEndsWithTheKeyWait) {
  FakeConsole f;
  f.card.failOn = MemoryCardStore::Call::Write;
  f.console.printText("Rating =  3", kEol);
  f.console.setCardPlace(CardPlace::OpenCard);
  f.console.openCard();
  // The failing write does not surface here: the text is held until the close, so the fault names
  // closeCard, the place set by then, and not the operation that printed it.
  f.console.printText("header", kSemi, kCard);
  f.console.setCardPlace(CardPlace::CloseCard);
  f.keyboard.type(U"k");
  EXPECT_THROW(f.console.closeCard(), ProgramEnd);
  EXPECT_EQ(f.text(), "Rating =  3\n\nDisk full in closeCard\nHit any key to return to system\n");
  EXPECT_EQ(f.keyboard.taken, 1);
  // The store is closed even though its write failed.
  EXPECT_FALSE(f.card.isOpen);
}

TEST(ConsoleEndTest, FaultMessagesByKind) {
  struct Case {
    CardFault fault;
    const char* line;
  } cases[] = {
      {CardFault::PermissionDenied, "Permission denied in openCard"},
      {CardFault::PathFileAccess, "Path/File access error in openCard"},
      {CardFault::PathNotFound, "Path not found in openCard"},
      {CardFault::DiskFull, "Disk full in openCard"},
      {CardFault::DeviceIO, "Device I/O error in openCard"},
  };
  for (const Case& c : cases) {
    FakeConsole f;
    f.card.failOn = MemoryCardStore::Call::Open;
    f.card.fault = c.fault;
    f.console.setCardPlace(CardPlace::OpenCard);
    // No key is queued, so the closing key wait runs out of input; the call still ends in
    // ProgramEnd with the fault line on the screen.
    EXPECT_THROW(f.console.openCard(), ProgramEnd);
    // The cursor was at the top, and a line end comes before the message, which puts it on row 2.
    EXPECT_EQ(f.console.screen().rowText(2), c.line);
  }
}

TEST(ConsoleEndTest, AFaultNamesTheOperationSetLastAndTheStoreHearsOfIt) {
  const std::pair<CardPlace, const char*> cases[] = {
      {CardPlace::OpenCard, "Disk full in openCard"},
      {CardPlace::WriteCardResult, "Disk full in writeCardResult"},
      {CardPlace::WriteCardQuotedResult, "Disk full in writeCardQuotedResult"},
      {CardPlace::WriteCardRating, "Disk full in writeCardRating"},
      {CardPlace::CloseCard, "Disk full in closeCard"},
  };
  for (const auto& [place, line] : cases) {
    FakeConsole f;
    // The card is opened before the failure is armed, so that only the close fails.
    f.console.openCard();
    f.card.failOn = MemoryCardStore::Call::Close;
    f.console.setCardPlace(place);
    f.keyboard.type(U"k");
    EXPECT_THROW(f.console.closeCard(), ProgramEnd);
    EXPECT_EQ(f.console.screen().rowText(2), line);
    ASSERT_FALSE(f.card.calls.empty());
    // The same place must reach the store with the call itself, not just the message on the
    // screen.
    EXPECT_EQ(f.card.calls.back(), std::pair(MemoryCardStore::Call::Close, place)) << line;
  }
}

TEST(ConsoleEndTest, EndOfInputEndsTheProgramAndClosesTheCard) {
  FakeConsole f;
  f.console.openCard();
  f.console.printText("partial", kSemi, kCard);
  // Running out of keys ends the program just as endProgram does, and the unfinished card line is
  // still written before the file is closed.
  EXPECT_THROW(f.console.waitKey(), ProgramEnd);
  EXPECT_EQ(f.card.bytes, "partial");
  EXPECT_FALSE(f.card.isOpen);
}

TEST(ConsoleEndTest, EndProgramKeepsTheScreen) {
  FakeConsole f;
  f.console.printText("Thanks for playing", kEol);
  EXPECT_THROW(f.console.endProgram(), ProgramEnd);
  // The throw takes no final frame by itself here; whoever catches ProgramEnd asks for it
  // afterwards, and it shows the screen as the program left it.
  f.console.takeEndFrame();
  EXPECT_EQ(f.text(), "Thanks for playing\n");
  EXPECT_EQ(f.frames.frames.back().reason, FrameReason::End);
}

}  // namespace
}  // namespace zkp
