// Plain text of the console's screens: each row once, in reading order, with
// a pipe on the input (the answers written) and a terminal (its echo
// standing for them).

#include "plain/plain_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "tests/fakes.h"

namespace zkp::testing {
namespace {

// Lines of input, given as the plain keyboard gives them: at an answer the
// line's characters then Enter, at a key wait one Enter. With `echo`, each
// line and its line end go into the output as a terminal's echo would.
class Lines : public Keyboard {
 public:
  // `out` must be the stream that `text` writes to, so that echo and text interleave as on a
  // terminal.
  Lines(std::deque<std::string> lines, PlainText& text, std::FILE* out, bool echo)
      : lines_(std::move(lines)), text_(text), out_(out), echo_(echo) {}

  // A new line is taken only when the keys of the one before are used up, so each line serves the
  // wait under way when its first key is asked for.
  Key next() override {
    if (!keys_.empty()) {
      const Key key = keys_.front();
      keys_.pop_front();
      return key;
    }
    if (lines_.empty()) return Key::none();
    const std::string line = lines_.front();
    lines_.pop_front();
    const bool answer = text_.waitReason() == FrameReason::Answer;
    // PlainText flushes at the end of every present, so the prompt is already in the stream when
    // the echo follows it. The call to echoed() then moves PlainText's written place past the
    // answer; without it the answer's row would be written a second time.
    if (echo_) {
      std::fputs((line + "\n").c_str(), out_);
      text_.echoed(true, answer ? line.size() : 0);
    }
    if (answer) {
      // One byte becomes one character, and line.size() above counts cells the same way, so the
      // lines of the cases have to be ASCII.
      for (char c : line) keys_.push_back(Key::character(static_cast<unsigned char>(c)));
    }
    keys_.push_back(Key::named(KeyName::Enter));
    // Recurses once at most: keys_ now holds at least the Enter.
    return next();
  }
  void discardTypeAhead() override {}

 private:
  std::deque<std::string> lines_;
  std::deque<Key> keys_;
  PlainText& text_;
  std::FILE* out_;
  bool echo_;
};

// One session: `play` drives the console as a game would, `lines` feed its waits in order, and
// `expected` is compared with the whole output.
struct Case {
  const char* name;
  bool echo;
  std::deque<std::string> lines;
  std::function<void(Console&)> play;
  std::string expected;  // what the reader sees, the echo included
};

void print(Console& c, const std::string& text) { c.printText(text, PrintSeparator::EndOfLine); }

// A page, a key wait, a clear and a second page.
void twoPagesWithAClear(Console& c) {
  print(c, "first");
  c.waitKey();
  // By now "first" has its line end, written at the wait or echoed, so the clear adds just the
  // empty line.
  c.clearScreen();
  print(c, "second");
  c.waitKey();
}

// `count` numbered narration lines, a key wait after each `perWait`.
std::function<void(Console&)> narration(int count, int perWait) {
  // Captures by value, because the function returned runs long after `count` and `perWait` are
  // gone.
  return [=](Console& c) {
    for (int i = 1; i <= count; ++i) {
      print(c, "line " + std::to_string(i));
      if (i % perWait == 0) c.waitKey();
    }
  };
}

std::string numbered(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

std::deque<std::string> keyLines(int n) {
  // Empty lines will do, since a key wait turns any line into a single Enter.
  return std::deque<std::string>(static_cast<std::size_t>(n), "");
}

// Defined before kCases, which copies it during its own initialisation; objects of one file are
// initialised in order.
const std::string kLong(20, 'x');

const Case kCases[] = {
    {"AnswersFromAPipeAreWrittenAfterThePrompt",
     false,
     {"Ace", ""},
     [](Console& c) {
       print(c, "Welcome");
       c.askText("Name");
       print(c, "Hello");
       c.waitKey();
     },
     "Welcome\nName? Ace\nHello\n"},
    {"ARefusedAnswerIsAskedAgain",
     false,
     {"abc", "5"},
     [](Console& c) { c.askNumber("Pick"); },
     "Pick? abc\n\nRedo from start\nPick? 5\n"},
    {"ClearingWritesOneEmptyLine", false, {"", ""}, twoPagesWithAClear, "first\n\nsecond\n"},
    {"AnIdenticalPageAfterAnAnswerIsANewPage",
     false,
     {"9", "1"},
     [](Console& c) {
       // Both prompts wait at row 2, column 8, over the same cells. An answer would have moved the
       // cursor below its row, which is how scrollFrom tells the second page from an unchanged
       // one. The first clear writes no empty line, because fixed_ still stands at row 1, column 1
       // and any screen fits it.
       for (int i = 0; i < 2; ++i) {
         c.clearScreen();
         print(c, "1. Go");
         c.askNumber("Which");
       }
     },
     "1. Go\nWhich? 9\n\n1. Go\nWhich? 1\n"},
    {"NarrationScrollingAtTheBottomWritesEachLineOnce", false, keyLines(40), narration(40, 1),
     numbered(1, 40)},
    {"SeveralLinesScrolledBetweenWaits", false, keyLines(15), narration(45, 3), numbered(1, 45)},
    {"RepeatedLinesScrollingAreNotTakenForNoChange", false, keyLines(30),
     [](Console& c) {
       // Once the page is full, each wait scrolls it by one row, which swaps the two texts on
       // every row: a scroll of 0 does not fit, a scroll of 1 does.
       for (int i = 1; i <= 30; ++i) {
         print(c, i % 2 == 0 ? "same" : "again");
         c.waitKey();
       }
     },
     [] {
       std::string text;
       for (int i = 1; i <= 30; ++i) text += i % 2 == 0 ? "same\n" : "again\n";
       return text;
     }()},
    {"AnAnswerAtTheBottomScrolls",
     false,
     {"a", "b", "c"},
     [](Console& c) {
       // Puts the first prompt on row 24, so the answers run into the bottom of the page.
       for (int i = 1; i <= 23; ++i) print(c, "row " + std::to_string(i));
       for (int i = 0; i < 3; ++i) c.askText("More");
     },
     [] {
       std::string text;
       for (int i = 1; i <= 23; ++i) text += "row " + std::to_string(i) + "\n";
       return text + "More? a\nMore? b\nMore? c\n";
     }()},
    {"AWrappedAnswerFromAPipeIsItsRows",
     false,
     {kLong},
     [](Console& c) {
       // The dashes and "Q? " take 73 cells, so 7 of the 20 characters fill the row and 13 wrap.
       // PlainText writes them from the screen's rows, hence the line end between them.
       c.printText(std::string(70, '-'), PrintSeparator::Semicolon);
       c.askText("Q");
     },
     std::string(70, '-') + "Q? " + std::string(7, 'x') + "\n" + std::string(13, 'x') + "\n"},
    {"TheEchoStandsForTheAnswer",
     true,
     {"Ace", ""},
     [](Console& c) {
       print(c, "Welcome");
       c.askText("Name");
       print(c, "Hello");
       c.waitKey();
       print(c, "Bye");
     },
     "Welcome\nName? Ace\nHello\nBye\n"},
    {"TheEchoOfAKeyWaitEndsTheLastLine", true, keyLines(30), narration(30, 1), numbered(1, 30)},
    {"TheEchoEndsAPromptAtAKeyWait",
     true,
     {"", ""},
     [](Console& c) {
       c.printText("Press a key", PrintSeparator::Semicolon);
       c.waitKey();
       // Ends the prompt's row on the screen only. The echo has already ended it in the output, so
       // finishRow finds nothing from column 12 on and writes no empty line.
       print(c, "");
       print(c, "on");
       c.waitKey();
     },
     "Press a key\non\n"},
    {"TheEchoStandsForEveryRowOfAWrappedAnswer",
     true,
     {kLong, ""},
     [](Console& c) {
       // The echo is one unbroken line, yet covers two rows: with fixed_ at column 74 and 20
       // cells, echoed() computes 73 + 20 - 1 = 92, one row further down, and goes on writing at
       // the row after that.
       c.printText(std::string(70, '-'), PrintSeparator::Semicolon);
       c.askText("Q");
       print(c, "next");
       c.waitKey();
     },
     std::string(70, '-') + "Q? " + kLong + "\nnext\n"},
    {"TheClearAfterAnEchoedKeyIsAnEmptyLine",
     true,
     {"", ""},
     twoPagesWithAClear,
     "first\n\nsecond\n"},
    {"NoControlCharacterReachesTheOutput",
     false,
     {},
     [](Console& c) { print(c, "a\x01z\x1b[2J"); },
     "a\xEF\xBF\xBDz\xEF\xBF\xBD[2J\n"},
};

// Lets GoogleTest show a failing case by its name instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class PlainTextTest : public ::testing::TestWithParam<Case> {};

std::string playPlain(const Case& t) {
  char* buffer = nullptr;
  std::size_t size = 0;
  // The stream sets `buffer` and `size` only when flushed or closed, so they are read after
  // fclose; the buffer is then the caller's to free.
  std::FILE* out = open_memstream(&buffer, &size);
  std::string text;
  {
    PlainText plain({out, false, t.echo});
    Lines lines(t.lines, plain, out, t.echo);
    MemoryCardStore card;
    // `plain` is both the display and the frame sink: it must be one object, as frame() marks the
    // next present() as a wait's screen.
    Console console({lines, plain, card, &plain});
    try {
      t.play(console);
    } catch (const ProgramEnd&) {
    }
    // Brings out what was printed after the last wait, such as "Bye", also when the play ended by
    // ProgramEnd.
    console.takeEndFrame();
  }
  std::fclose(out);
  text.assign(buffer, size);
  std::free(buffer);
  return text;
}

TEST_P(PlainTextTest, WritesEachRowOnceInReadingOrder) {
  EXPECT_EQ(playPlain(GetParam()), GetParam().expected);
}

// The case names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Sessions, PlainTextTest, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(PlainTextBellTest, TheBellOnlyWhenAskedFor) {
  // Up is refused in an answer, with the bell.
  for (const bool bell : {false, true}) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    {
      PlainText plain({out, bell, false});
      FakeKeyboard keys;
      // The bell is flushed at once, after the prompt and before the answer's row is finished, so
      // its byte stands between "Name? " and "Al".
      keys.press(Key::named(KeyName::Up));
      keys.type(U"Al\n");
      MemoryCardStore card;
      Console console({keys, plain, card, &plain});
      console.askText("Name");
      console.takeEndFrame();
    }
    std::fclose(out);
    const std::string text(buffer, size);
    std::free(buffer);
    EXPECT_EQ(text, bell ? "Name? \aAl\n" : "Name? Al\n");
  }
}

}  // namespace
}  // namespace zkp::testing
