// One rule for the width of a cell: the console's line editor, the terminal
// and the cast take it from the same table, and the C library that the
// terminal draws with gives every one-cell character one column.

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <string>

#include "console/char_width.h"
#include "console/screen.h"
#include "replay/cast.h"
#include "terminal/curses_view.h"

namespace zkp {
namespace {

constexpr char32_t kBeyond = 0x110100;  // past the last code point

TEST(CellWidthTest, TheTerminalShowsEveryCellAsTheTableSays) {
  for (char32_t c = 0; c < kBeyond; ++c) {
    const wchar_t expected = isSingleCell(c) ? static_cast<wchar_t>(c) : L'?';
    ASSERT_EQ(cellGlyph(c), expected) << "U+" << std::hex << static_cast<unsigned>(c);
  }
}

TEST(CellWidthTest, EveryOneCellCharacterIsOneColumnToTheCLibrary) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  int single = 0;
  for (char32_t c = 0; c < kBeyond; ++c) {
    if (!isSingleCell(c)) continue;
    ++single;
    ASSERT_EQ(wcwidth(static_cast<wchar_t>(c)), 1) << "U+" << std::hex << static_cast<unsigned>(c);
  }
  EXPECT_GT(single, 20000);  // the table is no short list
}

// The cast draws a screen of characters exactly as it draws the same screen
// with each cell already replaced by what the terminal shows for it.
TEST(CellWidthTest, TheCastShowsEveryCellAsTheTerminalDoes) {
  constexpr int kCells = Screen::kOutputRows * Screen::kWidth;
  for (char32_t first = 0; first < kBeyond; first += kCells) {
    Screen raw;
    Screen shown;
    for (int i = 0; i < kCells; ++i) {
      const char32_t c = first + static_cast<char32_t>(i);
      const int row = i / Screen::kWidth + 1;
      const int col = i % Screen::kWidth + 1;
      raw.set(row, col, c);
      shown.set(row, col, static_cast<char32_t>(cellGlyph(c)));
    }
    ASSERT_EQ(screenChanges(nullptr, raw), screenChanges(nullptr, shown))
        << "from U+" << std::hex << static_cast<unsigned>(first);
  }
}

}  // namespace
}  // namespace zkp
