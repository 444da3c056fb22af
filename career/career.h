#pragma once
// The career's screens: the start of a game, the hub at the centre of it,
// the champion screen, the exit, and the calendar with its year-end review.
// Each runs on the game and gives the screen that comes next.

#include <cstdint>
#include <string_view>

#include "career/game.h"

namespace zkp {

// The maker's web address in the farewell line.
inline constexpr std::string_view kMakerWebAddress = "www.quillongames.example";

// Where every career starts.
inline constexpr std::int32_t kStartMoney = 40000000;
inline constexpr float kStartPopularity = 3;
inline constexpr float kRivalBasePopularity = 5;  // nothing changes it
inline constexpr float kStartYear = 2000;
inline constexpr int kFirstChampionEntry = 24;  // the Roster entry who holds the title

// The calendar: a show a week.
inline constexpr int kShowsPerMonth = 9;
inline constexpr int kMonthsPerYear = 12;

// How the year-end review and the business office's report judge
// popularity, measured against the start and the rival's base. Exactly the
// rival's base is reckoned as still improving: it is no reason to fire
// anyone, and no more than the rival's start.
enum class PopularityBand : std::uint8_t {
  Down,       // below the start
  Same,       // the start exactly
  Improving,  // above the start, up to the rival's base
  Great,      // above the rival's base
};
constexpr PopularityBand popularityBand(float popularity) {
  if (popularity < kStartPopularity) return PopularityBand::Down;
  if (popularity == kStartPopularity) return PopularityBand::Same;
  if (popularity <= kRivalBasePopularity) return PopularityBand::Improving;
  return PopularityBand::Great;
}

// Sets the start values, greets the promoter and asks the name; then the hub.
Scene newGame(Game& game);
// Applies the start values of a new game to the state (no screen).
void setStartValues(GameState& state);

// Adds the campaign bonus into popularity, then the hub.
Scene enterHubWithBonus(Game& game);
// Bankruptcy check, status, menu; gives the chosen screen.
Scene enterHub(Game& game);
// The world champion, a key wait, then the hub.
Scene showChampion(Game& game);
// The farewell line under the menu, then the end of the program.
Scene exitGame(Game& game);

// One week on after every show; after December the year-end review.
Scene advanceCalendar(Game& game);
// The board judges the popularity: a verdict, or fired.
Scene yearEndReview(Game& game);

}  // namespace zkp
