/*
 * Sums careers into totals for each strategy, by year and by show, and merges totals that were
 * gathered apart. The constructor fixes the size of every table, and both adding and joining index
 * them directly. A career's strategy must therefore lie below the strategy count, and joined
 * figures must have the same shape.
 */
#include "sim/figures.h"

#include <cmath>

namespace zkp::sim {
namespace {

constexpr int kShowsAYear = 108;

// Which of two careers is the better by popularity; the lower number on a tie.
bool better(const Named& a, const Named& b) {
  return a.popularity > b.popularity || (a.popularity == b.popularity && a.career < b.career);
}
// On a tie the lower number wins here too, so the pick does not hang on the order in which careers
// arrive.
bool worse(const Named& a, const Named& b) {
  return a.popularity < b.popularity || (a.popularity == b.popularity && a.career < b.career);
}

void keepBest(std::optional<Named>& best, std::optional<Named>& worst, const Named& n) {
  if (!best || better(n, *best)) best = n;
  if (!worst || worse(n, *worst)) worst = n;
}

}  // namespace

Figures::Figures(std::size_t strategyCount, int yearCount)
    : years(yearCount), strategies(strategyCount) {
  for (StrategyTotals& s : strategies) {
    s.years.resize(static_cast<std::size_t>(years));
    // Ten years make 1,080 entries for each strategy.
    s.perShow.resize(static_cast<std::size_t>(years) * kShowsAYear);
  }
}

void Figures::add(const CareerResult& c) {
  StrategyTotals& s = strategies[static_cast<std::size_t>(c.strategy)];
  ++s.careers;
  s.shows += c.shows;
  if (!c.error.empty()) ++s.faults;
  for (int y = 0; y < years; ++y) {
    YearTotals& t = s.years[static_cast<std::size_t>(y)];
    // Years after the last review carry the career's end forward. Fired at the third review of ten
    // years, it counts twice as in game and eight times as fired. A career that merely stopped
    // adds nothing to the years it did not reach.
    if (y < static_cast<int>(c.years.size())) {
      const YearFigures& f = c.years[static_cast<std::size_t>(y)];
      (f.standing == Standing::Fired ? t.fired : t.inGame) += 1;
      t.popularity.add(f.popularity);
      t.money.add(f.money);
      // Rounded to whole hundredths: 3.456 becomes 346.
      t.ratingHundredths.add(static_cast<std::int32_t>(std::lround(f.averageRating * 100.0)));
      t.won.add(f.won);
      t.titleChanges.add(f.titleChanges);
    } else if (c.end == Standing::Fired) {
      ++t.fired;
    } else if (c.end == Standing::Bankrupt) {
      ++t.bankrupt;
    }
  }
  // Points beyond the table are dropped.
  const std::size_t points = std::min(c.points.size(), s.perShow.size());
  for (std::size_t i = 0; i < points; ++i) {
    ShowTotals& t = s.perShow[i];
    // A show after which the game ended (a firing, a bankruptcy) is the
    // last of the first game.
    if (c.end == Standing::InGame || static_cast<int>(i) + 1 < c.endShow) ++t.inGame;
    // The show that ended the game still adds its figures: with endShow 40, shows 1 to 39 count as
    // in game and show 40 gives just these two.
    t.popularity.add(c.points[i].popularity);
    t.money.add(c.points[i].money);
  }
  // Ranked by popularity at the last review; a career without one is not ranked.
  if (!c.years.empty()) keepBest(s.best, s.worst, {c.years.back().popularity, c.career});
}

void Figures::join(const Figures& other) {
  for (std::size_t i = 0; i < strategies.size(); ++i) {
    StrategyTotals& s = strategies[i];
    const StrategyTotals& o = other.strategies[i];
    s.careers += o.careers;
    s.shows += o.shows;
    s.faults += o.faults;
    for (std::size_t y = 0; y < s.years.size(); ++y) {
      YearTotals& t = s.years[y];
      const YearTotals& u = o.years[y];
      t.inGame += u.inGame;
      t.fired += u.fired;
      t.bankrupt += u.bankrupt;
      t.popularity.join(u.popularity);
      t.money.join(u.money);
      t.ratingHundredths.join(u.ratingHundredths);
      t.won.join(u.won);
      t.titleChanges.join(u.titleChanges);
    }
    for (std::size_t k = 0; k < s.perShow.size(); ++k) {
      s.perShow[k].inGame += o.perShow[k].inGame;
      s.perShow[k].popularity.join(o.perShow[k].popularity);
      s.perShow[k].money.join(o.perShow[k].money);
    }
    // Each is offered for both places. A best that fills an empty worst gives way when the other's
    // worst follows.
    if (o.best) keepBest(s.best, s.worst, *o.best);
    if (o.worst) keepBest(s.best, s.worst, *o.worst);
  }
}

}  // namespace zkp::sim
