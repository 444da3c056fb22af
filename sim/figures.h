#pragma once
// The figures of a simulation, gathered career by career as each finishes,
// so that what is kept does not grow with the number of careers.
//
// Percentiles stay exact: each measure is kept as a histogram keyed by its
// value. The values a career can end a year with are few (popularity moves
// in the game's fixed steps, money by the income of a few bands, wins and
// title changes are small counts), so the histograms hold a few hundred
// keys however many careers are run; the average rating, the one measure
// with many distinct values, is kept to the hundredth it is shown with.
// Two runs' figures join by adding their histograms, which is what lets
// shards be merged into exactly the whole run's figures.

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "sim/career.h"

namespace zkp::sim {

template <class T>
struct Histogram {
  std::map<T, std::int64_t> counts;
  std::int64_t total = 0;

  void add(T value, std::int64_t n = 1) {
    counts[value] += n;
    total += n;
  }
  void join(const Histogram& other) {
    for (const auto& [value, n] : other.counts) add(value, n);
  }
  // The nearest-rank percentile: the smallest value with at least p% of
  // the values at or below it. Only for a histogram that holds values.
  T percentile(int p) const {
    const std::int64_t rank = std::max<std::int64_t>(1, (total * p + 99) / 100);
    std::int64_t seen = 0;
    for (const auto& [value, n] : counts) {
      seen += n;
      if (seen >= rank) return value;
    }
    return counts.rbegin()->first;
  }
  friend bool operator==(const Histogram&, const Histogram&) = default;
};

// A career named for a figure: its value and its number.
struct Named {
  float popularity = 0;
  std::int64_t career = 0;
  friend bool operator==(const Named&, const Named&) = default;
};

struct YearTotals {
  std::int64_t inGame = 0, fired = 0, bankrupt = 0;
  Histogram<float> popularity;
  Histogram<std::int32_t> money;
  Histogram<std::int32_t> ratingHundredths;  // the average show rating, x100
  Histogram<std::int32_t> won;
  Histogram<std::int32_t> titleChanges;
  friend bool operator==(const YearTotals&, const YearTotals&) = default;
};

// The show-by-show curves: the share still in the first game after each
// show, and the spread of popularity and money there.
struct ShowTotals {
  std::int64_t inGame = 0;
  Histogram<float> popularity;
  Histogram<std::int32_t> money;
  friend bool operator==(const ShowTotals&, const ShowTotals&) = default;
};

struct StrategyTotals {
  std::int64_t careers = 0;
  std::int64_t shows = 0;
  std::vector<YearTotals> years;     // one for each year asked for
  std::vector<ShowTotals> perShow;   // one for each show of the years asked for
  std::optional<Named> best, worst;  // by the last year-end popularity
  std::int64_t faults = 0;           // careers whose bot fell out of step
  friend bool operator==(const StrategyTotals&, const StrategyTotals&) = default;
};

// Every strategy's figures of a run of `years` years.
struct Figures {
  Figures() : Figures(0, 1) {}
  Figures(std::size_t strategyCount, int yearCount);
  void add(const CareerResult& career);
  void join(const Figures& other);

  int years;
  std::vector<StrategyTotals> strategies;
  friend bool operator==(const Figures&, const Figures&) = default;
};

}  // namespace zkp::sim
