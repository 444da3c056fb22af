#pragma once
// The world title after a match: when the champion, booked as side 1,
// wins, a defence; when the champion loses, the title goes to side 2, who is
// announced. A match the champion is not side 1 of leaves the title alone.
// The quick result of match 6 and every narrated bout settle it so.

#include <cstdint>
#include <string>

#include "career/game.h"

namespace zkp {

// The two screens word the new champion's line differently: the quick
// result puts a blank before "is the new Champion!", a narrated bout runs
// the name straight into it.
enum class TitleWording : std::uint8_t { QuickResult, Bout };

// Prints the defence line, or moves the title to `side2` and prints the new
// champion's line; nothing when `side1` is not the champion.
void settleTitle(Game& game, const std::string& side1, const std::string& side2, bool side1Won,
                 TitleWording wording);

}  // namespace zkp
