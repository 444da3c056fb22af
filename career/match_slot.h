#pragma once
// One match of the show's card, as booked.

#include <string>

namespace zkp {

// How a match's bout is resolved: "standard", "Cage", "Table", "Ladder", or
// empty when never set since the program started (a quick result).
using MatchType = std::string;

inline constexpr const char* kStandard = "standard";
inline constexpr const char* kCage = "Cage";
inline constexpr const char* kTable = "Table";
inline constexpr const char* kLadder = "Ladder";

struct MatchSlot {
  std::string side1;          // the first side as typed (unused in match 6)
  std::string side2;          // the second side; the challenger in match 6
  float stars = 0;            // the star tally, then the match rating; 0 between shows
  std::string gimmickAnswer;  // the answer to the gimmick question
  MatchType matchType;        // kept from show to show, across new games too
};

}  // namespace zkp
