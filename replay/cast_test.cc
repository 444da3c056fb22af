/*
 * Checks the recorder at two levels. Exact strings pin down the bytes that screenChanges gives for
 * chosen screens, and a small terminal model replays its output over 300 pseudo-random edits, each
 * screen after the first being drawn only from its difference to the one before. The last test
 * drives CastDisplay with a fake display, a hand-set clock and a temporary file, then compares the
 * whole file with the expected text.
 */
#include "replay/cast.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "console/utf8.h"
#include "tests/fakes.h"

namespace zkp {
namespace {

// The cursor ends up after the last character, at column 81 when that one fills column 80; the
// expected cursor moves below rely on it.
void putText(Screen& screen, int row, int col, std::u32string_view text) {
  screen.moveCursor(row, col);
  for (char32_t c : text) screen.put(c);
}

// A terminal that knows only what screenChanges sends: cursor moves, the
// clearing of the screen and characters.
class TinyTerminal {
 public:
  TinyTerminal() { clear(); }
  void feed(std::string_view bytes) {
    const std::u32string text = decodeUtf8(bytes);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != U'\x1b') {
        cells_[row_ - 1][col_ - 1] = text[i];
        // Column 80 does not wrap: the position stays there, matching the column screenChanges
        // sends for a cursor past the edge.
        if (col_ < Screen::kWidth) ++col_;
        continue;
      }
      ASSERT_EQ(text[i + 1], U'[');
      std::size_t end = i + 2;
      while (text[end] == U';' || (text[end] >= U'0' && text[end] <= U'9')) ++end;
      const std::string params = encodeUtf8(text.substr(i + 2, end - i - 2));
      if (text[end] == U'J') {
        ASSERT_EQ(params, "2");
        clear();
      } else {
        ASSERT_EQ(text[end], U'H');
        // A move without parameters goes to the top left corner, as in ESC [H; otherwise sscanf
        // replaces both values.
        row_ = col_ = 1;
        if (!params.empty()) {
          ASSERT_EQ(std::sscanf(params.c_str(), "%d;%d", &row_, &col_), 2);
        }
      }
      i = end;
    }
  }
  // True when the terminal shows what `screen` holds, cursor included.
  bool shows(const Screen& screen) const {
    for (int r = 1; r <= Screen::kOutputRows; ++r) {
      for (int c = 1; c <= Screen::kWidth; ++c) {
        // Compares raw characters, so it suits only screens whose characters each take one column;
        // others are sent as '?'.
        if (cells_[r - 1][c - 1] != screen.at(r, c)) return false;
      }
    }
    return row_ == screen.row() && col_ == std::min(screen.col(), Screen::kWidth);
  }

 private:
  void clear() {
    for (auto& row : cells_) row.fill(U' ');
  }
  std::array<std::array<char32_t, Screen::kWidth>, Screen::kOutputRows> cells_{};
  int row_ = 1;
  int col_ = 1;
};

TEST(ScreenChangesTest, TheFirstOutputClearsTheTerminalAndDrawsTheScreen) {
  Screen screen;
  putText(screen, 1, 1, U"AB");
  putText(screen, 3, 78, U"xyz");  // the cursor stands past the edge
  EXPECT_EQ(screenChanges(nullptr, screen), "\x1b[H\x1b[2J\x1b[1;1HAB\x1b[3;78Hxyz\x1b[3;80H");
}

TEST(ScreenChangesTest, SendsTheChangedPartOfEachRowAndTheCursor) {
  Screen before;
  putText(before, 2, 1, U"hello there");
  Screen after = before;
  after.set(2, 2, U'a');
  after.set(2, 9, U'E');
  putText(after, 24, 80, U"!");  // the cursor stands past the edge
  // Columns 2 to 9 go out as one run, "allo thE", unchanged cells between the two edits included.
  EXPECT_EQ(screenChanges(&before, after), "\x1b[2;2Hallo thE\x1b[24;80H!\x1b[24;80H");
  EXPECT_EQ(screenChanges(&after, after), "");
  Screen moved = after;
  moved.moveCursor(5, 6);
  EXPECT_EQ(screenChanges(&after, moved), "\x1b[5;6H");
}

TEST(ScreenChangesTest, ACellOfAnyOtherWidthShowsAsAQuestionMark) {
  Screen before;
  putText(before, 1, 1, U"\u4E2D\u0301\x07");
  EXPECT_EQ(screenChanges(nullptr, before), "\x1b[H\x1b[2J\x1b[1;1H???\x1b[1;4H");
  Screen after = before;
  after.set(1, 1, U'\u6587');  // another wide character: the same '?'
  EXPECT_EQ(screenChanges(&before, after), "");
}

TEST(ScreenChangesTest, ATerminalFedTheChangesShowsEveryScreen) {
  TinyTerminal terminal;
  Screen screen;
  const Screen* before = nullptr;
  Screen shown;
  std::uint32_t seed = 12345;
  for (int step = 0; step < 300; ++step) {
    // Unsigned arithmetic wraps, and the fixed seed gives the same edits in each run, so a failing
    // step can be repeated.
    seed = seed * 1103515245 + 12345;
    const int what = static_cast<int>(seed >> 16) % 10;
    if (what == 0) {
      screen.scrollUp();
    } else if (what == 1) {
      screen.clear();
    } else {
      const int row = static_cast<int>(seed >> 8) % Screen::kOutputRows + 1;
      const int col = static_cast<int>(seed >> 3) % Screen::kWidth + 1;
      putText(screen, row, col, what == 2 ? U"é Ü" : U"Narration line");
    }
    terminal.feed(screenChanges(before, screen));
    ASSERT_TRUE(terminal.shows(screen)) << "step " << step;
    // The next step edits screen in place, so before must point at a copy; compared with itself,
    // screen would show no change.
    shown = screen;
    before = &shown;
  }
}

class ListTime : public CastTime {
 public:
  double seconds() override { return now; }
  double now = 0;
};

TEST(CastTest, WritesTheHeaderThenOneTimedLinePerChangeAndBell) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  testing::FakeDisplay inner;
  ListTime time;
  CastDisplay cast(inner, out, time, 1700000000);
  Screen screen;
  putText(screen, 1, 1, U"Hi");
  cast.present(screen);
  time.now = 1.25;
  cast.present(screen);  // nothing changed: no line
  cast.bell();
  time.now = 2.5;
  // set() leaves the cursor at column 3, so the event redraws one cell and then puts the cursor
  // back there.
  screen.set(1, 2, U'o');
  cast.present(screen);
  EXPECT_TRUE(cast.ok());
  // The unchanged present still reaches the inner display; only the cast skips it.
  EXPECT_EQ(inner.presents, 3);
  EXPECT_EQ(inner.bells, 1);

  // A stream just written to must be repositioned before it is read.
  std::rewind(out);
  std::string text(4096, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), out));
  std::fclose(out);
  EXPECT_EQ(text,
            "{\"version\": 2, \"width\": 80, \"height\": 24, \"timestamp\": 1700000000, "
            "\"env\": {\"TERM\": \"xterm-256color\"}}\n"
            "[0.000000, \"o\", \"\\u001b[H\\u001b[2J\\u001b[1;1HHi\\u001b[1;3H\"]\n"
            "[1.250000, \"o\", \"\\u0007\"]\n"
            "[2.500000, \"o\", \"\\u001b[1;2Ho\\u001b[1;3H\"]\n");

  // A cast of a run that shows nothing (a resumed run that ends within its
  // journal) is not even begun.
  std::FILE* silent = std::tmpfile();
  { CastDisplay nothing(inner, silent, time, 1); }
  EXPECT_EQ(std::ftell(silent), 0);
  std::fclose(silent);
}

}  // namespace
}  // namespace zkp
