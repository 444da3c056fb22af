#include "console/char_width.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace zkp {
namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// Characters that do not take exactly one cell: combining marks and
// zero-width format characters (no cell of their own), and the East Asian
// wide and fullwidth characters and emoji (two cells). Sorted, not
// overlapping. The main blocks only: a rare mark outside them is shown as
// one cell, which at worst shifts the rest of that one row on the terminal.
// clang-format off
constexpr Range kNotSingle[] = {
    {0x0300, 0x036F},    // combining diacritical marks
    {0x0483, 0x0489},    // Cyrillic combining marks
    {0x0591, 0x05BD},    // Hebrew points
    {0x05BF, 0x05BF},   {0x05C1, 0x05C2}, {0x05C4, 0x05C5}, {0x05C7, 0x05C7},
    {0x0610, 0x061A},    // Arabic marks
    {0x064B, 0x065F},   {0x0670, 0x0670}, {0x06D6, 0x06DC}, {0x06DF, 0x06E4},
    {0x06E7, 0x06E8},   {0x06EA, 0x06ED},
    {0x1100, 0x115F},    // Hangul leading jamo (wide)
    {0x1160, 0x11FF},    // Hangul vowel and trailing jamo (join the leading one)
    {0x1AB0, 0x1AFF},    // combining diacritical marks extended
    {0x1DC0, 0x1DFF},    // combining diacritical marks supplement
    {0x200B, 0x200F},    // zero-width space, joiners, direction marks
    {0x2028, 0x202E},    // line and paragraph separators, embeddings
    {0x2060, 0x206F},    // word joiner, invisible operators, isolates
    {0x20D0, 0x20FF},    // combining marks for symbols
    {0x231A, 0x231B},    // watch, hourglass (emoji)
    {0x2329, 0x232A},    // angle brackets (wide)
    {0x23E9, 0x23EC},   {0x23F0, 0x23F0}, {0x23F3, 0x23F3},
    {0x25FD, 0x25FE},   {0x2614, 0x2615}, {0x2648, 0x2653},
    {0x267F, 0x267F},   {0x2693, 0x2693}, {0x26A1, 0x26A1}, {0x26AA, 0x26AB},
    {0x26BD, 0x26BE},   {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4},
    {0x26EA, 0x26EA},   {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA},
    {0x26FD, 0x26FD},   {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E}, {0x2753, 0x2755}, {0x2757, 0x2757},
    {0x2795, 0x2797},   {0x27B0, 0x27B0}, {0x27BF, 0x27BF}, {0x2B1B, 0x2B1C},
    {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x303E},    // CJK radicals, ideographic description, CJK punctuation
    {0x3041, 0x33FF},    // kana, bopomofo, Hangul compatibility jamo, CJK compatibility
    {0x3400, 0x4DBF},    // CJK extension A
    {0x4E00, 0x9FFF},    // CJK unified ideographs
    {0xA000, 0xA4CF},    // Yi
    {0xA960, 0xA97F},    // Hangul jamo extended A
    {0xAC00, 0xD7A3},    // Hangul syllables
    {0xD7B0, 0xD7FF},    // Hangul jamo extended B (joins a syllable)
    {0xD800, 0xDFFF},    // surrogates: never characters
    {0xF900, 0xFAFF},    // CJK compatibility ideographs
    {0xFE00, 0xFE0F},    // variation selectors
    {0xFE10, 0xFE19},    // vertical forms
    {0xFE20, 0xFE2F},    // combining half marks
    {0xFE30, 0xFE6F},    // CJK compatibility and small forms
    {0xFEFF, 0xFEFF},    // zero-width no-break space
    {0xFF00, 0xFF60},    // fullwidth forms
    {0xFFE0, 0xFFE6},    // fullwidth signs
    {0x16FE0, 0x16FE4},  // ideographic symbols
    {0x17000, 0x18CFF},  // Tangut
    {0x1B000, 0x1B2FF},  // kana supplement and extensions, Nushu
    {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E},
    {0x1F191, 0x1F19A},
    {0x1F200, 0x1F2FF},  // enclosed ideographic supplement
    {0x1F300, 0x1F64F},  // pictographs and emoticons
    {0x1F680, 0x1F6FF},  // transport and map symbols
    {0x1F7E0, 0x1F7EB},  // coloured circles and squares
    {0x1F900, 0x1F9FF},  // supplemental pictographs
    {0x1FA70, 0x1FAFF},  // pictographs extended A
    {0x20000, 0x3FFFD},  // CJK extensions B and later
    {0xE0000, 0xE007F},  // tags
    {0xE0100, 0xE01EF},  // variation selectors supplement
};
// clang-format on

constexpr bool sortedAndApart() {
  for (std::size_t i = 0; i < std::size(kNotSingle); ++i) {
    if (kNotSingle[i].first > kNotSingle[i].last) return false;
    if (i > 0 && kNotSingle[i - 1].last >= kNotSingle[i].first) return false;
  }
  return true;
}
static_assert(sortedAndApart(), "the lookup needs sorted, separate ranges");

}  // namespace

bool isSingleCell(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c > 0x10FFFF) return false;
  if (c < 0x0300) return true;
  // The last range that starts at or before c.
  const Range* it = std::upper_bound(std::begin(kNotSingle), std::end(kNotSingle), c,
                                     [](char32_t v, const Range& r) { return v < r.first; });
  if (it == std::begin(kNotSingle)) return true;
  return c > std::prev(it)->last;
}

}  // namespace zkp
