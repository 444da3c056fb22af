#pragma once
// The show card "Show.html": every show's record of itself, written through
// the console's card channel in 14-column zones with CR LF line ends.
// Created or emptied when the show starts, closed when its rating is known.

#include <string_view>

#include "console/console.h"

namespace zkp {

// Creates or empties the card and writes its header (show name, two numeric
// fields, promoter name); the header's line stays open.
void openCard(Console& console, std::string_view showName, std::string_view promoterName);
// A narrated bout's result line: winner, " def ", loser.
void writeCardResult(Console& console, std::string_view winner, std::string_view loser);
// A table bout's result again, as double-quoted fields.
void writeCardQuotedResult(Console& console, std::string_view winner, std::string_view loser);
// A match rating on a line of its own.
void writeCardRating(Console& console, float rating);
// The show rating line, then the card is closed.
void closeCard(Console& console, float showRating);

}  // namespace zkp
