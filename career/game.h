#pragma once
// What every screen works with: the game state, the console and the
// generator. The screens hand over to each other through Scene values, run
// by one flat loop, so a game of any length never deepens the stack.

#include <cstdint>

#include "career/career_listener.h"
#include "career/game_state.h"
#include "console/console.h"
#include "console/random.h"

namespace zkp {

// The screens of the game, each named by what it starts with.
enum class Scene : std::uint8_t {
  NewGame,
  Hub,           // enterHub
  HubWithBonus,  // enterHubWithBonus
  Champion,      // showChampion
  ExitGame,
  BookShow,
  RunShow,
  RateShow,
  AdvanceCalendar,
  YearEndReview,
  BusinessOffice,
  Options,
  Exit,  // the program ends
};

struct Game {
  GameState state;
  Console& console;
  Random& random;
  // Told the career's facts as they arise; never null.
  CareerListener* listener = &kNobodyListens;
};

// Shorthands for the console's separators, as the screens print a lot.
inline constexpr PrintSeparator kSemicolon = PrintSeparator::Semicolon;
inline constexpr PrintSeparator kComma = PrintSeparator::Comma;
inline constexpr PrintSeparator kEndOfLine = PrintSeparator::EndOfLine;

}  // namespace zkp
