#pragma once
// The bytes a terminal sends for key presses, as the game's keys: the
// sequences of the terminal's key table, a lone Esc, and characters (UTF-8)
// as the terminal front end takes them.

#include <deque>
#include <string_view>

#include "console/key.h"

namespace zkp {

// Appends the keys of `bytes` to `keys`. An escape sequence that the table
// does not know is dropped whole; Esc before anything else is Esc.
void decodeKeyBytes(std::string_view bytes, std::deque<Key>& keys);

}  // namespace zkp
