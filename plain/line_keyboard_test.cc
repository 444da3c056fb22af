// Lines read from a pipe as the keys of plain mode.

#include "plain/line_keyboard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <deque>
#include <string>
#include <vector>

namespace zkp {
namespace {

TEST(KeysOfLineTest, CharactersAndTabsOnly) {
  struct Case {
    const char* line;
    std::u32string keys;  // as characters; \t stands for Tab
  };
  const Case cases[] = {
      {"Ace", U"Ace"},         {"D\xC3\xB6n", U"Dön"},
      {"a\tb", U"a\tb"},       {"a\033[Db", U"ab"},  // an arrow key the line kept
      {"a\033[1;5Cb", U"ab"},                        // Ctrl+Right
      {"a\033OHb", U"ab"},     {"a\033", U"a"},
      {"\x01\x03x\x7f", U"x"},  // control bytes mean nothing in a line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<Key> expected;
    for (char32_t ch : std::u32string_view(c.keys)) {
      expected.push_back(ch == U'\t' ? Key::named(KeyName::Tab) : Key::character(ch));
    }
    EXPECT_EQ(keysOfLine(c.line), expected);
  }
}

// A line taken in parts gives the keys of the whole line, wherever it is
// split: inside a character, an escape sequence or its parameters.
TEST(LineKeysTest, APartedLineGivesTheKeysOfTheWholeLine) {
  const char* const lines[] = {
      "D\xC3\xB6n \xF0\x9F\x98\x80!",  // two- and four-byte characters
      "a\033[1;5Cb\033OHc\033",        // Ctrl+Right, Home, a lone ESC
      "\xE2\x41\xF0\x9F\x42",          // sequences that break off: A and B after them
      "\033\033[",
      "\tx\r",
  };
  for (const std::string line : lines) {
    const std::vector<Key> whole = keysOfLine(line);
    for (std::size_t cut = 0; cut <= line.size(); ++cut) {
      for (std::size_t cut2 = cut; cut2 <= line.size(); ++cut2) {
        SCOPED_TRACE(line + " cut at " + std::to_string(cut) + "," + std::to_string(cut2));
        LineKeys keys;
        std::deque<Key> got;
        keys.take(line.substr(0, cut), false, got);
        keys.take(line.substr(cut, cut2 - cut), false, got);
        keys.take(line.substr(cut2), true, got);
        EXPECT_EQ(std::vector<Key>(got.begin(), got.end()), whole);
      }
    }
  }
  // A line's end closes what it cut short: the next line starts afresh.
  LineKeys keys;
  std::deque<Key> got;
  keys.take("a\033[", true, got);
  keys.take("\xC3", true, got);
  keys.take("b", true, got);
  EXPECT_EQ(std::vector<Key>(got.begin(), got.end()),
            (std::vector<Key>{Key::character(U'a'), Key::character(0xFFFD), Key::character(U'b')}));
}

class LineKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(ends_), 0); }
  void TearDown() override {
    for (int end : ends_) {
      if (end >= 0) close(end);
    }
  }
  void send(const std::string& bytes) {
    ASSERT_EQ(write(ends_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void endInput() {
    close(ends_[1]);
    ends_[1] = -1;
  }
  // The wait that the keyboard serves.
  void waitFor(FrameReason reason) { text_.frame(screen_, reason); }

  int ends_[2] = {-1, -1};
  Screen screen_;
  PlainText text_{{stdout, false, false}};
};

TEST_F(LineKeyboardTest, AnAnswerTakesTheLineAndAKeyWaitOneKey) {
  LineKeyboard keys(ends_[0], text_);
  send("Al\r\nignored\n\nlast");
  endInput();
  waitFor(FrameReason::Answer);
  EXPECT_EQ(keys.next(), Key::character(U'A'));
  EXPECT_EQ(keys.next(), Key::character(U'l'));
  EXPECT_EQ(keys.next(), Key::named(KeyName::Enter));
  waitFor(FrameReason::Key);
  EXPECT_EQ(keys.next(), Key::named(KeyName::Enter));  // "ignored"
  waitFor(FrameReason::Answer);
  EXPECT_EQ(keys.next(), Key::named(KeyName::Enter));  // an empty answer
  // The last line needs no line end; then the input has ended for good.
  EXPECT_EQ(keys.next(), Key::character(U'l'));
  for (int i = 0; i < 4; ++i) keys.next();
  EXPECT_EQ(keys.next(), Key::none());
  EXPECT_EQ(keys.next(), Key::none());
}

// A line longer than any one read is still one answer, and its keys come as
// its bytes do, before its end: nothing holds the whole line.
TEST_F(LineKeyboardTest, ALineOfAnyLengthIsOneAnswer) {
  LineKeyboard keys(ends_[0], text_);
  const std::size_t length = 3 * 4096 + 5;
  send(std::string(length, 'A'));
  waitFor(FrameReason::Answer);
  for (std::size_t i = 0; i < length; ++i) {
    ASSERT_EQ(keys.next(), Key::character(U'A')) << "key " << i;
  }
  send("\n" + std::string(length, 'B') + "\nC\n");
  EXPECT_EQ(keys.next(), Key::named(KeyName::Enter));
  // At a key wait the long line is one key press; the next line is the
  // next answer's.
  waitFor(FrameReason::Key);
  EXPECT_EQ(keys.next(), Key::named(KeyName::Enter));
  waitFor(FrameReason::Answer);
  EXPECT_EQ(keys.next(), Key::character(U'C'));
  EXPECT_EQ(keys.next(), Key::named(KeyName::Enter));
}

TEST_F(LineKeyboardTest, SigintIsTheKeyCtrlC) {
  // A run started with SIGINT ignored keeps it so; this one is not.
  std::signal(SIGINT, SIG_DFL);
  LineKeyboard keys(ends_[0], text_);
  waitFor(FrameReason::Key);
  ASSERT_EQ(raise(SIGINT), 0);
  EXPECT_EQ(keys.next(), Key::ctrl('C'));
  send("x\n");
  EXPECT_EQ(keys.next(), Key::named(KeyName::Enter));
  EXPECT_FALSE(keys.pressedWithin(0));
  send("\n");
  EXPECT_TRUE(keys.pressedWithin(1000));
}

TEST_F(LineKeyboardTest, SigintIsGivenBackAsItWas) {
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);
  { LineKeyboard keys(ends_[0], text_); }
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace zkp
