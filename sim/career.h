#pragma once
// One career of a simulation: its clock, the game played on it by a
// strategy's bot with nothing drawn and no card file, and the figures it
// left at every year's end.

#include <cstdint>
#include <string>
#include <vector>

#include "career/career_listener.h"
#include "replay/clock_setting.h"
#include "roster/roster.h"

namespace zkp::sim {

// Where a career stood at a year's end.
enum class Standing : std::uint8_t { InGame, Fired, Bankrupt };

// The figures of one year of a career, at its review.
struct YearFigures {
  int year = 0;  // from 1
  Standing standing = Standing::InGame;
  float popularity = 0;
  std::int32_t money = 0;
  float averageRating = 0;  // of the year's shows
  int won = 0, lost = 0, level = 0;
  int titleChanges = 0;
};

// What a show left, for the charts.
struct ShowPoint {
  float popularity = 0;
  std::int32_t money = 0;
};

struct CareerResult {
  int strategy = 0;
  std::int64_t career = 0;  // from 1
  int shows = 0;            // shows of the first game
  Standing end = Standing::InGame;
  int endShow = 0;                 // shows run when the first game ended
  std::vector<YearFigures> years;  // one for each review the first game reached
  std::vector<ShowPoint> points;   // one for each show of the first game
  std::string error;               // a bot that fell out of step; empty when sound
};

// The clock career `career` plays with: from the seed and the career's
// number alone, so that every career is the same whoever plays it when.
ScriptClockSetting careerClock(std::uint64_t seed, std::int64_t career);
// The draws of the random strategy's answers for that career.
std::uint64_t careerDraws(std::uint64_t seed, std::int64_t career);

// Counts the first game's facts as the screens report them.
class Tally : public CareerListener {
 public:
  explicit Tally(CareerResult& out) : out_(out) {}
  void gameStarted(const GameState& state) override;
  void matchDecided(const GameState&, const std::string&, const std::string&, bool, bool) override {
  }
  void titleSettled(const GameState& state, bool changed) override;
  void matchRated(const GameState&, float) override {}
  void showRated(const GameState& state, float rating) override;
  void campaignBought(const GameState&, CampaignKind, std::int32_t) override {}
  void reviewGiven(const GameState& state, float year, std::string_view verdict) override;
  void gameEnded(const GameState& state, GameEnd end) override;

 private:
  bool counting() const { return games_ == 1; }
  CareerResult& out_;
  int games_ = 0;
  YearFigures year_;
  double ratings_ = 0;  // the sum of this year's show ratings
  int yearShows_ = 0;
  int pendingTitles_ = 0;  // changes in the show being run
};

// Plays career `career` of strategy `strategy` for up to `years` years,
// booked from `roster`.
CareerResult playCareer(int strategy, std::int64_t career, int years, std::uint64_t seed,
                        const Roster& roster = builtInRoster());

}  // namespace zkp::sim
