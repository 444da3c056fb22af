#include "console/screen.h"

#include <gtest/gtest.h>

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

TEST(ScreenTest, RowTextIsUtf8WithoutTrailingBlanks) {
  Screen s;
  s.put(U'J');
  s.put(U'\u00e9');
  s.put(U' ');
  EXPECT_EQ(s.rowText(1), "J\xC3\xA9");
}

}  // namespace
}  // namespace zkp
