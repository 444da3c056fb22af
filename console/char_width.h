#pragma once
// Which characters take exactly one cell on the screen, and which are the
// letters and digits that make up words.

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

// True for a character that is part of a word to the line editor's word
// moves: a letter (general category Lu, Ll, Lt, Lm or Lo) or a decimal
// digit (Nd), assigned by Unicode 14. False for anything else, code points
// past U+10FFFF included.
bool isWordChar(char32_t c);

}  // namespace zkp
