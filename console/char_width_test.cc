#include "console/char_width.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace zkp {
namespace {

struct CharCase {
  char32_t c;
  bool expected;
};

// Holds `test` to each case, naming the code point of any that fails.
void expectEach(bool (*test)(char32_t), std::span<const CharCase> cases) {
  for (const CharCase& c : cases) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c.c));
    SCOPED_TRACE(name);
    EXPECT_EQ(test(c.c), c.expected);
  }
}

TEST(IsSingleCellTest, KnowsWhichCharactersTakeOneCell) {
  const CharCase cases[] = {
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
  expectEach(isSingleCell, cases);
}

TEST(IsWordCharTest, KnowsLettersAndDecimalDigits) {
  // clang-format off
  const CharCase cases[] = {
      {U'a', true},
      {U'Z', true},
      {U'0', true},
      {U'_', false},
      {U' ', false},
      {U'.', false},
      {U'\u00AA', true},       // feminine ordinal indicator, a letter (Lo)
      {U'\u00B2', false},      // superscript two, a digit but not a decimal one (No)
      {U'\u00D7', false},      // the multiplication sign
      {U'\u00E9', true},
      {U'\u01C5', true},       // a title-case letter (Lt)
      {U'\u02B0', true},       // a modifier letter (Lm)
      {U'\u0301', false},      // a combining mark
      {U'\u0660', true},       // Arabic-Indic digit zero (Nd)
      {U'\u1362', false},      // Ethiopic full stop
      {U'\u1369', false},      // Ethiopic digit one, not a decimal digit (No)
      {U'\u1680', false},      // Ogham space mark
      {U'\u2160', false},      // Roman numeral one (Nl)
      {U'\u2C60', true},       // Latin capital letter L with double bar
      {U'\u3007', false},      // ideographic number zero (Nl)
      {U'\u4E00', true},       // a letter, though it takes two cells
      {U'\U0001D7CE', true},   // mathematical bold digit zero
      {U'\U00011F04', false},  // a Kawi letter, assigned only by Unicode 15
      {0x110000, false},
      {0xFFFFFFFF, false},
  };
  // clang-format on
  expectEach(isWordChar, cases);
}

// Debian's Unicode data (the unicode-data package), where the table is made.
constexpr const char* kUnicodeDir = "/usr/share/unicode";
constexpr char32_t kLastCodePoint = 0x10FFFF;

// Which code points Unicode 14 or earlier assigns, from DerivedAge.txt's
// "XXXX..YYYY ; AGE" lines.
std::vector<bool> assignedByUnicode14() {
  std::vector<bool> assigned(kLastCodePoint + 1, false);
  std::ifstream in(std::string(kUnicodeDir) + "/DerivedAge.txt");
  for (std::string line; std::getline(in, line);) {
    unsigned first = 0;
    unsigned last = 0;
    int major = 0;
    if (std::sscanf(line.c_str(), "%x..%x ; %d", &first, &last, &major) != 3) {
      if (std::sscanf(line.c_str(), "%x ; %d", &first, &major) != 2) continue;
      last = first;
    }
    if (major > 14 || last > kLastCodePoint) continue;
    for (unsigned c = first; c <= last; ++c) assigned[c] = true;
  }
  return assigned;
}

// The code points whose general category in UnicodeData.txt is a letter or
// a decimal digit; a range is given as a "<..., First>" and a "<..., Last>"
// line.
std::vector<bool> lettersAndDigits() {
  std::vector<bool> word(kLastCodePoint + 1, false);
  std::ifstream in(std::string(kUnicodeDir) + "/UnicodeData.txt");
  unsigned rangeStart = 0;
  for (std::string line; std::getline(in, line);) {
    std::stringstream fields(line);
    std::string code;
    std::string name;
    std::string category;
    std::getline(fields, code, ';');
    std::getline(fields, name, ';');
    std::getline(fields, category, ';');
    const unsigned c = static_cast<unsigned>(std::stoul(code, nullptr, 16));
    if (name.ends_with(", First>")) {
      rangeStart = c;
      continue;
    }
    const bool letterOrDigit = category == "Lu" || category == "Ll" || category == "Lt" ||
                               category == "Lm" || category == "Lo" || category == "Nd";
    for (unsigned i = name.ends_with(", Last>") ? rangeStart : c; i <= c; ++i) {
      word[i] = letterOrDigit;
    }
  }
  return word;
}

TEST(IsWordCharTest, FollowsTheUnicodeDataForEveryCodePoint) {
  const std::vector<bool> assigned = assignedByUnicode14();
  const std::vector<bool> word = lettersAndDigits();
  // A file that cannot be read leaves no letters: the count says so first.
  std::size_t words = 0;
  for (char32_t c = 0; c <= kLastCodePoint; ++c) words += word[c] && assigned[c];
  ASSERT_GT(words, 100000u) << "the Unicode data in " << kUnicodeDir
                            << " cannot be read (Debian's unicode-data package)";
  int wrong = 0;
  for (char32_t c = 0; c <= kLastCodePoint; ++c) {
    const bool expected = word[c] && assigned[c];
    if (isWordChar(c) == expected) continue;
    if (++wrong <= 10) {
      ADD_FAILURE() << "U+" << std::hex << std::uppercase << static_cast<unsigned>(c)
                    << (expected ? " is" : " is not") << " a word character";
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace zkp
