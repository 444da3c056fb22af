#pragma once
// What the almanac's pages reckon from the facts: each wrestler's record,
// each year's summary, the best shows and matches.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "almanac/facts.h"

namespace zkp {

// The kinds a record counts apart: the four narrated kinds, then quick.
inline constexpr std::array<const char*, 5> kRecordKinds = {"standard", "Cage", "Table", "Ladder",
                                                            "quick"};
// The kind a match counts as: its bout's kind when narrated, else quick.
std::size_t recordKindOf(const MatchFact& match);

struct WrestlerRecord {
  std::string name;  // as booked
  int matches = 0, wins = 0, losses = 0;
  std::array<std::array<int, 2>, kRecordKinds.size()> byKind{};  // wins, losses
  int titleMatches = 0;  // matches in which the title was defended or moved
  double ratingSum = 0;
  double averageRating() const { return matches == 0 ? 0 : ratingSum / matches; }
};
// In the order each name was first booked.
std::vector<WrestlerRecord> wrestlerRecords(const Almanac& almanac);

struct YearRecord {
  int game = 0;
  float year = 0;
  int shows = 0, won = 0, lost = 0, level = 0;
  double ratingSum = 0, rivalSum = 0;
  float popularity = 0;                // after its last show
  std::int32_t money = 0;              // after its last show
  const ReviewFact* review = nullptr;  // its year-end review, if it got one
};
std::vector<YearRecord> yearRecords(const Almanac& almanac);

struct MatchRef {
  const ShowFact* show;
  const MatchFact* match;
};
// The n best by rating, the earlier first among equals.
std::vector<const ShowFact*> bestShows(const Almanac& almanac, std::size_t n);
std::vector<MatchRef> bestMatches(const Almanac& almanac, std::size_t n);

// "June 2001, week 3"
std::string dateOf(const std::string& monthName, float year, float week);

}  // namespace zkp
