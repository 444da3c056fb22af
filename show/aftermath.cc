#include <cstdint>
#include <limits>

#include "show/card_file.h"
#include "show/show.h"

namespace zkp {
namespace {

constexpr float kRatingCap = 7;
constexpr std::int32_t kShowCost = 50000;

// Money is a signed 32-bit number; income that would carry it past the
// largest value leaves it at the largest value instead of wrapping.
void addIncome(std::int32_t& money, std::int32_t amount) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
  const std::int64_t sum = static_cast<std::int64_t>(money) + amount;
  money = static_cast<std::int32_t>(sum > kMost ? kMost : sum);
}

// What a show earns by the popularity it leaves. The bands are tried one by
// one and each that holds adds its income, so a popularity above 5 and
// below 6 earns twice.
struct IncomeBand {
  enum class Test : std::uint8_t { Below, EqualTo, Above } test;
  float popularity;
  std::int32_t income;
};

constexpr IncomeBand kIncomeBands[] = {
    {IncomeBand::Test::Below, 3, 1000},
    {IncomeBand::Test::EqualTo, 3, 10000},
    {IncomeBand::Test::Below, 6, 100000},
    {IncomeBand::Test::Above, 5, 1000000},
};

bool holds(const IncomeBand& band, float p) {
  switch (band.test) {
    case IncomeBand::Test::Below: return p < band.popularity;
    case IncomeBand::Test::EqualTo: return p == band.popularity;
    case IncomeBand::Test::Above: return p > band.popularity;
  }
  return false;
}

void earnIncome(GameState& s) {
  for (const IncomeBand& band : kIncomeBands) {
    if (holds(band, s.popularity)) addIncome(s.money, band.income);
  }
}

// Each test sees the value the one before left, so a draw of 1 or 2 both
// end at 6.5.
float drawRivalDrift(Random& random) {
  float v = static_cast<float>(random.drawBelow(3));
  if (v == 1) v = v + 1;
  if (v == 2) v = v + 1.5f;
  if (v > 3) v = v + 3;
  return v;
}

void printHeadToHead(Console& con, float home, float rival) {
  if (home > rival) {
    con.printText("ZKP win the head to head!", kEndOfLine);
  } else if (rival > home) {
    con.printText("QVR win the head to head!", kEndOfLine);
  } else {
    con.printText("The head to head is tied!", kEndOfLine);
  }
}

// Shows both ratings and the verdict, and closes the card.
void showVerdict(Game& game) {
  Console& con = game.console;
  GameState& s = game.state;
  con.clearScreen();
  con.printText(s.showName, kEndOfLine);
  float sum = 0;
  for (const MatchSlot& m : s.card) sum = sum + m.stars;
  s.showRating = sum / 6 + s.popularity;
  s.rivalRating = game.random.drawScaled(s.rivalBasePopularity) + s.rivalBasePopularity;
  if (s.showRating > kRatingCap) s.showRating = kRatingCap;
  con.printText("rating = ", kSemicolon);
  con.printNumber(s.showRating, kEndOfLine);
  closeCard(con, s.showRating);
  if (s.rivalRating > kRatingCap) s.rivalRating = kRatingCap;
  con.printText(s.rivalShowName, kEndOfLine);
  con.printText("QVR Rating = ", kSemicolon);
  con.printNumber(s.rivalRating, kEndOfLine);
  printHeadToHead(con, s.showRating, s.rivalRating);
}

}  // namespace

Scene rateShow(Game& game) {
  GameState& s = game.state;
  showVerdict(game);
  const float rating = s.showRating;
  // The consequences are booked without a word: the hub and the business
  // office show them.
  s.popularity = s.showRating + s.promotionBonus;
  earnIncome(s);
  s.promotionBonus = 0;
  s.showRating = 0;
  s.money = s.money - kShowCost;
  s.rivalPopularityBonus = drawRivalDrift(game.random);
  game.listener->showRated(s, rating);
  game.console.waitKey();
  for (MatchSlot& m : s.card) m.stars = 0;
  return Scene::AdvanceCalendar;
}

}  // namespace zkp
