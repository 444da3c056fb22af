/*
 * Plays one simulated career and turns the game's events into figures by year and by show. The
 * seed and the career number are hashed into a clock setting and a seed for the strategy's
 * answers; the bot then plays the whole game on that clock. Meanwhile the tally gathers each show
 * into the current year, and a review stores that year and starts the next.
 */
#include "sim/career.h"

#include "console/console.h"
#include "console/null_seams.h"
#include "console/random.h"
#include "replay/script_clock.h"
#include "scenes/game_loop.h"
#include "sim/bot.h"
#include "sim/strategies.h"

namespace zkp::sim {
namespace {

// splitmix64's finaliser: every bit of the input stirs every bit out.
std::uint64_t mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// The salt separates uses of one career: 1 gives its clock and 2 its answers, so the two do not
// repeat each other.
std::uint64_t careerHash(std::uint64_t seed, std::int64_t career, std::uint64_t salt) {
  return mix(mix(seed + 0x9e3779b97f4a7c15ULL * salt) ^ static_cast<std::uint64_t>(career));
}

constexpr std::int64_t kHundredthsADay = 24LL * 60 * 60 * 100;

}  // namespace

ScriptClockSetting careerClock(std::uint64_t seed, std::int64_t career) {
  const std::uint64_t h = careerHash(seed, career, 1);
  // Split from the smallest unit up: 4,512,345 hundredths leave 45, then 3 seconds, 32 minutes and
  // 12 hours. The remainder keeps the hour at 23 or less.
  auto t = static_cast<std::int64_t>(h % static_cast<std::uint64_t>(kHundredthsADay));
  TimeOfDay start;
  start.hundredths = static_cast<int>(t % 100);
  t /= 100;
  start.seconds = static_cast<int>(t % 60);
  t /= 60;
  start.minutes = static_cast<int>(t % 60);
  start.hours = static_cast<int>(t / 60);
  // A step of 1 to 99 hundredths a key, as a quick typist's.
  return {start, static_cast<std::int64_t>(1 + (h >> 40) % 99)};
}

std::uint64_t careerDraws(std::uint64_t seed, std::int64_t career) {
  return careerHash(seed, career, 2);
}

// Counting holds while this is 1, so a second game start shuts out all later events.
void Tally::gameStarted(const GameState&) { ++games_; }

void Tally::titleSettled(const GameState&, bool changed) {
  // Held back until the show is rated, which adds it to that show's year.
  if (counting() && changed) ++pendingTitles_;
}

void Tally::showRated(const GameState& state, float rating) {
  if (!counting()) return;
  ++out_.shows;
  ++yearShows_;
  ratings_ += rating;
  if (rating > state.rivalRating) {
    ++year_.won;
  } else if (state.rivalRating > rating) {
    ++year_.lost;
  } else {
    ++year_.level;
  }
  year_.titleChanges += pendingTitles_;
  pendingTitles_ = 0;
  out_.points.push_back({state.popularity, state.money});
}

void Tally::reviewGiven(const GameState& state, float, std::string_view) {
  if (!counting()) return;
  // The number follows from the reviews already stored: after two, this is year 3.
  year_.year = static_cast<int>(out_.years.size()) + 1;
  year_.popularity = state.popularity;
  year_.money = state.money;
  // A year without shows gets 0 instead of a division by zero.
  year_.averageRating =
      yearShows_ == 0 ? 0.0F : static_cast<float>(ratings_ / static_cast<double>(yearShows_));
  out_.years.push_back(year_);
  year_ = YearFigures{};
  ratings_ = 0;
  yearShows_ = 0;
}

void Tally::gameEnded(const GameState&, GameEnd end) {
  if (!counting()) return;
  out_.endShow = out_.shows;
  if (end == GameEnd::Fired) {
    out_.end = Standing::Fired;
    // The firing marks the last reviewed year, so it has to be reported after that review. A
    // bankruptcy leaves the reviewed years as they are.
    if (!out_.years.empty()) out_.years.back().standing = Standing::Fired;
  } else if (end == GameEnd::Bankrupt) {
    out_.end = Standing::Bankrupt;
  }
  pendingTitles_ = 0;
}

CareerResult playCareer(int strategy, std::int64_t career, int years, std::uint64_t seed,
                        const Roster& roster) {
  CareerResult out;
  out.strategy = strategy;
  out.career = career;
  const std::unique_ptr<Answers> answers =
      makeAnswers(strategy, years, careerDraws(seed, career), roster);
  Tally tally(out);
  ScriptClock clock(careerClock(seed, career));
  // The bot steps the clock itself: a SteppingKeyboard around it costs a
  // virtual call and a key returned through memory at every key. Measured:
  // 3.2% fewer instructions for stars (callgrind), about 4% less CPU time.
  ScreenBot bot(*answers, nullptr, &clock);
  NoDisplay display;
  NoCardStore card;
  // The bot is both keyboard and frame sink: it picks its keys when a frame arrives and hands them
  // out afterwards.
  Console console({bot, display, card, &bot});
  Random random(clock);
  Game game{GameState{}, console, random, &tally};
  game.state.roster = &roster;
  runGame(game);
  out.error = bot.error();
  return out;
}

}  // namespace zkp::sim
