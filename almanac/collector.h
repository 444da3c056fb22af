#pragma once
// Keeps a career's facts as the game reports them (CareerListener) and
// hands them over as an Almanac. A show enters the almanac once it has been
// rated; one cut short by the end of the input leaves no trace, its title
// changes included.

#include "almanac/facts.h"
#include "career/career_listener.h"
#include "console/console.h"

namespace zkp {

class Collector : public CareerListener {
 public:
  void gameStarted(const GameState& state) override;
  void matchDecided(const GameState& state, const std::string& side1, const std::string& side2,
                    bool side1Won, bool narrated) override;
  void titleSettled(const GameState& state, bool changed) override;
  void matchRated(const GameState& state, float rating) override;
  void showRated(const GameState& state, float rating) override;
  void campaignBought(const GameState& state, CampaignKind kind, std::int32_t cost) override;
  void reviewGiven(const GameState& state, float year, std::string_view verdict) override;
  void gameEnded(const GameState& state, GameEnd end) override;

  // The program has ended as `cause` says: a game still open ends left
  // (a break), with a fault, or running (the input ran out).
  void programEnded(EndCause cause);

  const Almanac& almanac() const { return almanac_; }

 private:
  MatchFact* pendingMatch(const GameState& state);
  void closeGame(GameEnd end);

  Almanac almanac_;
  std::vector<MatchFact> pending_;  // the matches of the show being run
  bool gameOpen_ = false;
};

}  // namespace zkp
