#include "console/char_width.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace zkp {
namespace {

struct WidthCase {
  char32_t c;
  bool single;
};

TEST(IsSingleCellTest, KnowsWhichCharactersTakeOneCell) {
  const WidthCase cases[] = {
      // Printable ASCII and Latin-1, other one-cell scripts and symbols.
      {U' ', true},
      {U'A', true},
      {U'~', true},
      {U'\u00A0', true},
      {U'\u00E9', true},
      {U'\u00FF', true},
      {U'\u0100', true},
      {U'\u03A9', true},
      {U'\u0416', true},
      {U'\u05D0', true},
      {U'\u20AC', true},
      {U'\u2500', true},
      {U'\uFFFD', true},
      {U'\u0370', true},
      {U'\uFF61', true},
      {U'\U0001F650', true},
      {U'\u00AD', true},  // the soft hyphen
      {U'\u0E3F', true},
      {U'\u0905', true},
      // Controls.
      {0x00, false},
      {0x07, false},
      {0x1F, false},
      {0x7F, false},
      {0x80, false},
      {0x9F, false},
      // Combining marks and zero-width characters.
      {U'\u0300', false},
      {U'\u0301', false},
      {U'\u036F', false},
      {U'\u05B0', false},
      {U'\u064B', false},
      {U'\u1DC0', false},
      {U'\u20D7', false},
      {U'\uFE0F', false},
      {U'\uFE20', false},
      {U'\u200B', false},
      {U'\u200D', false},
      {U'\u200F', false},
      {U'\u2028', false},
      {U'\u202E', false},
      {U'\u2060', false},
      {U'\u2064', false},
      {U'\uFEFF', false},
      {U'\U000E0101', false},
      {U'\u0E31', false},  // Thai vowel sign, a mark of no cell
      {U'\u094D', false},  // Devanagari virama
      {U'\u1160', false},  // Hangul medial and final jamo
      {U'\u11FF', false},
      {U'\u00AD' + 1, true},
      // Wide and fullwidth characters and emoji.
      {U'\u1100', false},
      {U'\u3000', false},
      {U'\u3042', false},
      {U'\u4E00', false},
      {U'\u9FFF', false},
      {U'\uAC00', false},
      {U'\uD7A3', false},
      {U'\uFF01', false},
      {U'\uFF21', false},
      {U'\u231A', false},
      {U'\u2B50', false},
      {U'\U0001F004', false},
      {U'\U0001F600', false},
      {U'\U0001F680', false},
      {U'\U0001F92F', false},
      {U'\U00020000', false},
      {U'\u4DC0', false},  // hexagrams: two columns to the C library
      {U'\u4DFF', false},
      // Private use, unassigned (Unicode 14) and noncharacters.
      {U'\uE000', false},
      {U'\U000F0000', false},
      {U'\u0378', false},
      {U'\u2E7F', false},
      {U'\U0001FAF7', false},  // assigned only by Unicode 15
      {U'\uFFFE', false},
      {U'\U0010FFFF', false},
      // Not characters.
      {0xD800, false},
      {0xDFFF, false},
      {0x110000, false},
      {0xFFFFFFFF, false},
  };
  for (const WidthCase& c : cases) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c.c));
    SCOPED_TRACE(name);
    EXPECT_EQ(isSingleCell(c.c), c.single);
  }
}

}  // namespace
}  // namespace zkp
