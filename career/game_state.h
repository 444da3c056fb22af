#pragma once
// The one record of all game state. Every screen reads and writes it; no
// screen keeps game state of its own. At program start every field holds 0
// or the empty text; newGame sets the career, calendar and settings fields.

#include <array>
#include <cstdint>
#include <string>

#include "career/bout_sides.h"
#include "career/match_slot.h"
#include "roster/roster.h"

namespace zkp {

struct GameState {
  // Career.
  std::int32_t money = 0;  // the hub declares bankruptcy below 0
  float popularity = 0;
  float promotionBonus = 0;        // bought by campaigns since the last show
  float rivalBasePopularity = 0;   // the rival's fixed base
  float rivalPopularityBonus = 0;  // the rival's drift, drawn after every show

  // Calendar.
  float week = 0;   // the next show within the month, 1 to 9
  float month = 0;  // 1 to 12
  float year = 0;
  std::string monthName;

  // Settings.
  std::string matchText;  // "on" or "off": whether bouts are narrated
  std::string promoterName;

  // The world title.
  std::string champion;

  // The wrestlers booked from: the game's own roster unless the run reads
  // one from a file. Nothing in the game changes it; the run owns it.
  const Roster* roster = &builtInRoster();

  // The show in hand.
  std::string showName;
  std::string rivalShowName;
  std::array<MatchSlot, 6> card{};  // matches 1 to 6; see slot()

  // The show's working fields.
  float boutCursor = 0;  // the match being run, 1 to 6
  float quickDraw = 0;   // the last quick-result draw
  float showRating = 0;
  float rivalRating = 0;

  // The bout being narrated.
  BoutSides bout;
  MoveNames moveNames{};
  CageWords cageWords{};
  LadderWords ladderWords{};
  float openingDraw = 0;
  float moveDraw = 0;
  float ladderVisits = 0;

  // Match k of the card, k from 1 to 6.
  MatchSlot& slot(int k) { return card.at(static_cast<std::size_t>(k - 1)); }
  const MatchSlot& slot(int k) const { return card.at(static_cast<std::size_t>(k - 1)); }
};

}  // namespace zkp
