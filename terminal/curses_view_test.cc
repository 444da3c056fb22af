#include "terminal/curses_view.h"

#include <gtest/gtest.h>

#include <clocale>

namespace zkp {
namespace {

class CursesViewTest : public ::testing::Test {
 protected:
  // The terminal runs in a UTF-8 locale; the widths come from it.
  static void SetUpTestSuite() { std::setlocale(LC_CTYPE, "C.UTF-8"); }
};

struct GlyphCase {
  char32_t cell;
  wchar_t shown;
};

TEST_F(CursesViewTest, ControlAndMultiColumnCellsShowAsQuestionMarks) {
  // clang-format off
  const GlyphCase cases[] = {
      {U'A', L'A'},     {U' ', L' '},     {U'~', L'~'},    {U'é', L'é'},
      {U'€', L'€'},     {U'ß', L'ß'},     {0, L'?'},       {7, L'?'},  // the bell
      {10, L'?'},       {27, L'?'},       {31, L'?'},      {127, L'?'},
      {0x80, L'?'},     {0x9B, L'?'},     {0x9F, L'?'},    {0xA0, 0xA0},
      {0x0301, L'?'},   // a combining accent would join the cell before it
      {0x6F22, L'?'},   // a CJK character takes two columns
      {0x1F600, L'?'},  // so does an emoji
      {0xD800, L'?'},   {0x110000, L'?'},
  };
  // clang-format on
  for (const GlyphCase& c : cases) {
    EXPECT_EQ(cellGlyph(c.cell), c.shown) << "cell U+" << std::hex << static_cast<unsigned>(c.cell);
  }
}

TEST_F(CursesViewTest, PlainRowsStopAtTheLastTextAndTrimEachRow) {
  Screen s;
  for (char32_t c : std::u32string_view(U"Thanks   ")) s.put(c);
  s.moveCursor(3, 1);
  for (char32_t c : std::u32string_view(U"é\x1b[2J")) s.put(c);
  s.moveCursor(5, 1);  // the cursor below the text adds no row
  EXPECT_EQ(plainRows(s), "Thanks\n\né?[2J\n");
}

TEST_F(CursesViewTest, PlainRowsOfAFullRowAndOfABlankScreen) {
  Screen s;
  EXPECT_EQ(plainRows(s), "");
  s.moveCursor(24, 1);
  for (int i = 0; i < 80; ++i) s.put(static_cast<char32_t>(U'0' + i % 10));
  const std::string text = plainRows(s);
  EXPECT_EQ(text.substr(0, 23), std::string(23, '\n'));
  EXPECT_EQ(text.size(), 23u + 80u + 1u);
  EXPECT_EQ(text.substr(23 + 70), "0123456789\n");
}

}  // namespace
}  // namespace zkp
