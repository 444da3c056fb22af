#pragma once
// What the screens tell whoever keeps a career's history: a match was
// decided, the title was settled, a match or a show was rated, a campaign
// was bought, the board gave its review, a game began or ended. Each report
// comes where the fact arises, with the state as it stands then; nothing
// is read back from the screen. A game that nobody listens to has
// kNobodyListens, which drops every report.

#include <cstdint>
#include <string>
#include <string_view>

#include "career/game_state.h"

namespace zkp {

// How a game came to its end.
enum class GameEnd : std::uint8_t {
  Bankrupt,  // the hub found money below 0
  Fired,     // the year-end review's lowest band
  Fault,     // the card file could not be written
  Left,      // the hub's exit, or a break in an answer
  Running,   // the input ended with the game still on
};

// The campaigns of the business office.
enum class CampaignKind : std::uint8_t { Free, Daytime, PrimeTime };

class CareerListener {
 public:
  virtual ~CareerListener() = default;

  // A new game has its start values; its promoter's name is asked next.
  virtual void gameStarted(const GameState& state) = 0;
  // The match `state.boutCursor` has been decided, narrated or by a quick
  // result, between its sides as the sequencer paired them. Before its
  // title is settled.
  virtual void matchDecided(const GameState& state, const std::string& side1,
                            const std::string& side2, bool side1Won, bool narrated) = 0;
  // The match being run put the title at stake and the game said so:
  // defended, or `changed` to the new holder (`state.champion`).
  virtual void titleSettled(const GameState& state, bool changed) = 0;
  // The match being run got its rating.
  virtual void matchRated(const GameState& state, float rating) = 0;
  // The show has been rated against the rival's (`state.rivalRating`) and
  // its consequences booked: popularity, money and the rival's drift hold
  // their values after the show; the calendar is still the show's.
  virtual void showRated(const GameState& state, float rating) = 0;
  // A campaign was bought; money and the bonus already reflect it.
  virtual void campaignBought(const GameState& state, CampaignKind kind, std::int32_t cost) = 0;
  // The year-end review of `year` gave its verdict line.
  virtual void reviewGiven(const GameState& state, float year, std::string_view verdict) = 0;
  // The game ended in the game's own way (bankrupt, fired, left by the
  // hub's exit). The other ends come from outside the screens.
  virtual void gameEnded(const GameState& state, GameEnd end) = 0;
};

// The listener that drops every report.
class NobodyListens final : public CareerListener {
 public:
  void gameStarted(const GameState&) override {}
  void matchDecided(const GameState&, const std::string&, const std::string&, bool, bool) override {
  }
  void titleSettled(const GameState&, bool) override {}
  void matchRated(const GameState&, float) override {}
  void showRated(const GameState&, float) override {}
  void campaignBought(const GameState&, CampaignKind, std::int32_t) override {}
  void reviewGiven(const GameState&, float, std::string_view) override {}
  void gameEnded(const GameState&, GameEnd) override {}
};
inline constinit NobodyListens kNobodyListens;

}  // namespace zkp
