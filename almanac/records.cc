/*
 * Reckons records, yearly summaries and rankings by walking the almanac's shows in their stored
 * order. That order matters: it fixes the order of wrestlers, where one year ends and the next
 * begins, and which of two equal ratings comes first. Year reviews and the best lists are pointers
 * into the almanac passed in, so it must outlive them and stay unchanged.
 */
#include "almanac/records.h"

#include <algorithm>
#include <map>

#include "almanac/shortest_float.h"

namespace zkp {

std::size_t recordKindOf(const MatchFact& match) {
  if (match.narrated) {
    // The loop stops short of the last kind, which is the fallback. A narrated match whose type
    // equals none of the first four names therefore counts as quick too.
    for (std::size_t k = 0; k + 1 < kRecordKinds.size(); ++k) {
      if (match.type == kRecordKinds[k]) return k;
    }
  }
  return kRecordKinds.size() - 1;
}

std::vector<WrestlerRecord> wrestlerRecords(const Almanac& almanac) {
  std::vector<WrestlerRecord> records;
  std::map<std::string, std::size_t> index;
  auto count = [&](const std::string& name, const MatchFact& m, bool won) {
    // The map holds positions, not references, because push_back may move the records. A fresh
    // name gets the current size, which is where the next line puts its record.
    auto [at, fresh] = index.try_emplace(name, records.size());
    if (fresh) records.push_back(WrestlerRecord{name});
    WrestlerRecord& r = records[at->second];
    ++r.matches;
    ++(won ? r.wins : r.losses);
    ++r.byKind[recordKindOf(m)][won ? 0 : 1];
    if (m.title != TitleOutcome::None) ++r.titleMatches;
    r.ratingSum += m.rating;
  };
  for (const ShowFact& show : almanac.shows) {
    for (const MatchFact& m : show.matches) {
      // Each match is counted once for either side with opposite results, so it adds one win and
      // one loss overall.
      count(m.side1, m, m.side1Won);
      count(m.side2, m, !m.side1Won);
    }
  }
  return records;
}

std::vector<YearRecord> yearRecords(const Almanac& almanac) {
  std::vector<YearRecord> years;
  for (const ShowFact& show : almanac.shows) {
    // Only the latest record is compared, so shows of one game and year must stand together to
    // share a record. Each record starts with a show, so its count is at least one.
    if (years.empty() || years.back().game != show.game || years.back().year != show.year) {
      years.push_back(YearRecord{show.game, show.year});
    }
    YearRecord& y = years.back();
    ++y.shows;
    const Verdict v = show.verdict();
    ++(v == Verdict::Won ? y.won : v == Verdict::Lost ? y.lost : y.level);
    y.ratingSum += show.rating;
    y.rivalSum += show.rivalRating;
    // Overwritten by each show, so the year's last show decides popularity and money.
    y.popularity = show.popularity;
    y.money = show.money;
  }
  for (const ReviewFact& review : almanac.reviews) {
    for (YearRecord& y : years) {
      if (y.game == review.game && y.year == review.year) y.review = &review;
    }
  }
  return years;
}

std::vector<const ShowFact*> bestShows(const Almanac& almanac, std::size_t n) {
  std::vector<const ShowFact*> shows;
  for (const ShowFact& s : almanac.shows) shows.push_back(&s);
  std::stable_sort(shows.begin(), shows.end(),
                   [](const ShowFact* a, const ShowFact* b) { return a->rating > b->rating; });
  // Only ever shrinks: growing the list to n would fill it with null pointers.
  if (shows.size() > n) shows.resize(n);
  return shows;
}

std::vector<MatchRef> bestMatches(const Almanac& almanac, std::size_t n) {
  std::vector<MatchRef> matches;
  for (const ShowFact& s : almanac.shows) {
    for (const MatchFact& m : s.matches) matches.push_back({&s, &m});
  }
  std::stable_sort(matches.begin(), matches.end(), [](const MatchRef& a, const MatchRef& b) {
    return a.match->rating > b.match->rating;
  });
  if (matches.size() > n) matches.resize(n);
  return matches;
}

std::string dateOf(const std::string& monthName, float year, float week) {
  return monthName + " " + shortestText(year) + ", week " + shortestText(week);
}

}  // namespace zkp
