#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/utf8.h"

namespace zkp {
namespace {

TEST(ScreenTest, CharacterInColumn80LeavesCursorAt81UntilTheNextOne) {
  Screen s;
  s.moveCursor(3, 80);
  s.put(U'x');
  EXPECT_EQ(s.row(), 3);
  EXPECT_EQ(s.col(), 81);
  s.put(U'y');
  EXPECT_EQ(s.row(), 4);
  EXPECT_EQ(s.col(), 2);
  EXPECT_EQ(s.at(4, 1), U'y');
}

TEST(ScreenTest, LineEndOnRow24ScrollsAndRow25StaysBlank) {
  Screen s;
  for (int r = 1; r <= 24; ++r) {
    s.put(static_cast<char32_t>(U'A' + r - 1));
    s.newLine();
  }
  // The 24th line end scrolled: 'A' is gone, 'X' (row 24's) is now on 23.
  EXPECT_EQ(s.rowText(1), "B");
  EXPECT_EQ(s.rowText(23), "X");
  EXPECT_EQ(s.rowText(24), "");
  EXPECT_EQ(s.rowText(25), "");
  EXPECT_EQ(s.row(), 24);
  EXPECT_EQ(s.col(), 1);
}

TEST(ScreenTest, WrapFromColumn81OnRow24Scrolls) {
  Screen s;
  s.moveCursor(24, 80);
  s.put(U'a');
  s.put(U'b');
  EXPECT_EQ(s.rowText(23), std::string(79, ' ') + "a");
  EXPECT_EQ(s.rowText(24), "b");
}

TEST(ScreenTest, ClearBlanksAllAndHomesTheCursor) {
  Screen s;
  s.moveCursor(10, 10);
  s.put(U'q');
  s.clear();
  EXPECT_EQ(s.rowText(10), "");
  EXPECT_EQ(s.row(), 1);
  EXPECT_EQ(s.col(), 1);
}

// clear() blanks a row by forgetting how many of its cells were written:
// each way of writing must count its cells, a second clear after it
// included.
TEST(ScreenTest, ClearBlanksWhateverWroteSinceTheLastClear) {
  struct Case {
    const char* name;
    void (*write)(Screen&);
  };
  const Case cases[] = {
      {"text run on past row 1", [](Screen& s) { s.putText(std::string(170, 'w')); }},
      {"line ends",
       [](Screen& s) {
         for (int i = 0; i < 7; ++i) s.newLine();
         s.put(U'n');
       }},
      {"cursor moved down",
       [](Screen& s) {
         s.moveCursor(17, 5);
         s.putText("moved");
       }},
      {"cell set below the cursor", [](Screen& s) { s.set(22, 1, U's'); }},
      {"run set on row 25", [](Screen& s) { s.setRun(25, 3, U"run"); }},
      {"scrolled round",
       [](Screen& s) {
         s.newLine();
         s.put(U'a');
         for (int i = 0; i < 30; ++i) s.scrollUp();
         s.put(U'b');
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int round = 0; round < 2; ++round) {
      Screen s;
      if (round == 1) s.clear();
      c.write(s);
      s.clear();
      EXPECT_EQ(s, Screen{});
    }
  }
}

// A cleared or scrolled-in row may still hold its old characters behind
// the blanks it shows: no way of writing may let them through, the cells it
// skips over included. Each write is made on a fresh screen and on one
// filled with 'x' and cleared; every cell and row text must agree.
TEST(ScreenTest, OldCharactersNeverShowThroughLaterWrites) {
  struct Case {
    const char* name;
    void (*write)(Screen&);
  };
  const Case cases[] = {
      {"cursor moved right of the row's end",
       [](Screen& s) {
         s.moveCursor(1, 40);
         s.put(U'y');
         s.moveCursor(1, 20);
         s.putText("mid");
       }},
      {"text after a short one, further on",
       [](Screen& s) {
         s.putText("ab");
         s.moveCursor(1, 60);
         s.putText("\xC3\xA9t\xC3\xA9 and on past the edge");
       }},
      {"cell and run set far right",
       [](Screen& s) {
         s.set(2, 70, U'z');
         s.setRun(3, 75, U"run");
         s.setRun(25, 78, U"ab");
       }},
      {"scrolled in, then written further on",
       [](Screen& s) {
         for (int i = 0; i < 30; ++i) s.newLine();
         s.moveCursor(24, 10);
         s.put(U'q');
       }},
  };
  Screen dirty;
  for (int r = 1; r <= Screen::kRows; ++r) dirty.setRun(r, 1, std::u32string(Screen::kWidth, U'x'));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen fresh;
    c.write(fresh);
    Screen reused = dirty;
    reused.clear();
    c.write(reused);
    EXPECT_TRUE(fresh == reused);
    for (int r = 1; r <= Screen::kRows; ++r) {
      EXPECT_EQ(reused.rowText(r), fresh.rowText(r)) << "row " << r;
      for (int col = 1; col <= Screen::kWidth; ++col) {
        ASSERT_EQ(reused.at(r, col), fresh.at(r, col)) << "row " << r << ", column " << col;
      }
    }
  }
}

TEST(ScreenTest, RowTextIsUtf8WithoutTrailingBlanks) {
  Screen s;
  s.put(U'J');
  s.put(U'\u00e9');
  s.put(U' ');
  EXPECT_EQ(s.rowText(1), "J\xC3\xA9");
}

TEST(ScreenTest, RowTextOfTheFirstColumnsReplacesWhatTheStringHeld) {
  Screen s;
  s.putText("ab \xE2\x82\xAC c");  // a blank, a euro sign, a blank: 6 cells
  std::string out = std::string(100, 'z');
  const struct {
    int columns;
    std::string text;
  } cases[] = {
      {80, "ab \xE2\x82\xAC c"},
      {6, "ab \xE2\x82\xAC c"},
      {5, "ab \xE2\x82\xAC"},
      {4, "ab \xE2\x82\xAC"},
      {3, "ab"},
      {0, ""},
      {-1, ""},
      {81, "ab \xE2\x82\xAC c"},
  };
  for (const auto& c : cases) {
    s.rowText(1, out, c.columns);
    EXPECT_EQ(out, c.text) << c.columns << " columns";
  }
}

TEST(ScreenTest, PutTextIsOnePutForEachCodePoint) {
  // Long runs of ASCII (taken sixteen bytes at a time), UTF-8, bytes that
  // are not UTF-8, from the start of a row, from its middle and from column
  // 81, wrapping and scrolling.
  struct Case {
    const char* name;
    int row;
    int col;
    std::string text;
  };
  const std::string longAscii = "The quick brown fox jumps over the lazy dog, 0123456789 times; ";
  const Case cases[] = {
      {"empty", 5, 10, ""},
      {"short", 1, 1, "Punch"},
      {"a row and more", 3, 1, longAscii + longAscii},
      {"from the middle", 7, 40, longAscii},
      {"from column 81", 9, 81, longAscii},
      {"on row 24, scrolling", 24, 70, longAscii + longAscii + longAscii},
      {"utf-8 inside long ascii", 2, 75, longAscii + "\xC3\xA9t\xC3\xA9 " + longAscii},
      {"bytes that are not utf-8", 4, 1, "ab\xFF\xC3(" + longAscii + "\xE2\x82"},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // Every length up to 40, plain and with a two-byte character or a stray
  // byte at every place, so that each width of the ASCII runs meets one.
  for (std::size_t length = 1; length <= 40; ++length) {
    const std::string plain = longAscii.substr(0, length);
    all.push_back({"plain", 6, 3, plain});
    for (std::size_t at = 0; at < length; ++at) {
      all.push_back({"two-byte", 6, 3, plain.substr(0, at) + "\xC3\xA9" + plain.substr(at)});
      all.push_back({"stray byte", 6, 3, plain.substr(0, at) + "\x80" + plain.substr(at)});
    }
  }
  for (const Case& c : all) {
    SCOPED_TRACE(std::string(c.name) + ": \"" + c.text + "\"");
    Screen a;
    Screen b;
    for (int r = 1; r <= 24; ++r) {
      a.moveCursor(r, 1);
      b.moveCursor(r, 1);
      a.putText("older text that the print writes over");
      b.putText("older text that the print writes over");
    }
    a.moveCursor(c.row, c.col);
    b.moveCursor(c.row, c.col);
    a.putText(c.text);
    for (char32_t ch : decodeUtf8(c.text)) b.put(ch);
    EXPECT_TRUE(a == b);
    for (int r = 1; r <= Screen::kRows; ++r) EXPECT_EQ(a.rowText(r), b.rowText(r)) << "row " << r;
    EXPECT_EQ(a.row(), b.row());
    EXPECT_EQ(a.col(), b.col());
  }
}

TEST(ScreenTest, ScreensCompareByWhatTheyShow) {
  // One screen scrolled 30 times, the other written row by row with the
  // same text: the same rows and cursor are the same screen.
  Screen scrolled;
  for (int i = 1; i <= 53; ++i) {
    scrolled.putText("line " + std::to_string(i));
    scrolled.newLine();
  }
  Screen written;
  for (int r = 1; r <= 23; ++r) {
    written.moveCursor(r, 1);
    written.putText("line " + std::to_string(30 + r));
  }
  written.moveCursor(24, 1);
  EXPECT_TRUE(scrolled == written);
  EXPECT_EQ(scrolled.rowText(1), "line 31");
  EXPECT_EQ(scrolled.rowText(23), "line 53");
  written.set(12, 3, U'X');
  EXPECT_FALSE(scrolled == written);
  written.set(12, 3, scrolled.at(12, 3));
  written.moveCursor(24, 2);
  EXPECT_FALSE(scrolled == written);
}

}  // namespace
}  // namespace zkp
