#pragma once
// Which characters take exactly one cell on the screen.

namespace zkp {

// True for a printable character that takes one screen cell: assigned
// (Unicode 14), not a control, format, surrogate, private-use, line or
// paragraph separator character, a combining mark or a Hangul medial or
// final jamo, not East Asian Wide or Fullwidth, and one column wide to the
// C library (glibc, C.UTF-8); the soft hyphen U+00AD takes one cell. The
// terminal and the cast show every other character as '?'.
bool isSingleCell(char32_t c);

// What the terminal and the cast show for a cell holding `c`: `c` itself
// when it takes one cell, '?' for anything else, so that nothing sent from
// a cell can act on the terminal or shift its row.
inline char32_t shownInCell(char32_t c) { return isSingleCell(c) ? c : U'?'; }

}  // namespace zkp
