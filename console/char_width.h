#pragma once
// Which characters take exactly one cell on the screen.

namespace zkp {

// True for a printable character that takes one screen cell. False for
// control characters (C0, DEL, C1), combining and zero-width characters,
// wide (East Asian, emoji) characters, surrogates and values beyond Unicode.
bool isSingleCell(char32_t c);

}  // namespace zkp
