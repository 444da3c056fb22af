// The summary for a terminal: a block for each figure, one row for each
// strategy, so that several strategies stand side by side in 80 columns.

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <string>

#include "almanac/shortest_float.h"
#include "console/utf8.h"
#include "sim/run.h"
#include "sim/strategies.h"

namespace zkp::sim {
namespace {

constexpr int kPercentiles[] = {5, 25, 50, 75, 95};

std::string format(const char* pattern, auto... values) {
  // Longer text is cut at 159 characters, so roster names, which have no such limit here, are
  // joined as strings in rosterLines.
  char text[160];
  std::snprintf(text, sizeof text, pattern, values...);
  return text;
}

std::string whole(std::int64_t n) { return format("%" PRId64, n); }

std::string hundredths(std::int32_t n) {
  // The sign is written apart because -5 / 100 is 0 and would lose it: -5 gives "-0.05", -305
  // gives "-3.05". Widening before the negation covers the lowest 32-bit value, whose opposite
  // does not fit in 32 bits.
  const char* sign = n < 0 ? "-" : "";
  const std::int64_t a = n < 0 ? -static_cast<std::int64_t>(n) : n;
  return format("%s%" PRId64 ".%02" PRId64, sign, a / 100, a % 100);
}

// A share to a tenth of a percent, rounded half up, in whole numbers.
std::string share(std::int64_t part, std::int64_t whole) {
  if (whole == 0) return "-";
  // Adding half the divisor before dividing rounds half up: 1 of 16 is 2016 / 32 = 63 tenths,
  // "6.3%". Each share is rounded by itself, so a row need not add up to exactly 100%.
  const std::int64_t tenths = (2000 * part + whole) / (2 * whole);
  return format("%" PRId64 ".%" PRId64 "%%", tenths / 10, tenths % 10);
}

std::string row(std::string_view label, const std::vector<std::string>& cells) {
  // Labels are padded or cut to 16, cells are padded to 12 but not cut. Five cells make 16 + 60 =
  // 76 columns, which leaves little room for a wider cell.
  std::string line = format("%-16.16s", std::string(label).c_str());
  for (const std::string& cell : cells) line += format("%12s", cell.c_str());
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\n";
}

template <class T, class F>
std::vector<std::string> percentiles(const Histogram<T>& h, F text) {
  std::vector<std::string> cells;
  // An empty histogram, as after a stop before the first batch, shows dashes and is not asked for
  // a percentile.
  for (int p : kPercentiles) cells.push_back(h.total == 0 ? "-" : text(h.percentile(p)));
  return cells;
}

std::string named(const std::optional<Named>& n) {
  if (!n) return "-";
  return shortestText(n->popularity) + " #" + whole(n->career);
}

// A roster of its own, named: the first champion and the names the star
// strategies book, in lines of at most 80 characters (a name takes a cell
// a character).
std::string rosterLines(const Roster& roster) {
  std::string out = "roster of its own: " + roster.entry(24).name + " champion at the start;";
  // Counted in code points, as a name with accents has more bytes than cells.
  std::size_t column = codePointCount(out);
  const std::vector<std::string> names = topNames(roster);
  const std::string top =
      format(" the %d-star names the stars strategies book:", roster.starsOf(names.front()));
  // Runs once more than there are names: round 0 places the introducing phrase, round i the name i
  // - 1, with a comma after all but the last.
  for (std::size_t i = 0; i <= names.size(); ++i) {
    const std::string word = i == 0 ? top : " " + names[i - 1] + (i < names.size() ? "," : "");
    const std::size_t width = codePointCount(word);
    // A word that ends exactly at column 80 stays. Otherwise the new line begins with one space,
    // counted as column 1, and the word's own leading space makes the indent two.
    if (column + width > 80) {
      out += "\n ";
      column = 1;
    }
    out += word;
    column += width;
  }
  return out + "\n";
}

}  // namespace

std::string summaryText(const Settings& settings, const Outcome& outcome) {
  const Figures& f = outcome.figures;
  std::string out;
  // The careers asked for, over all shards; the table below counts those this outcome really
  // holds.
  out += format("zkp simulate: %" PRId64 " careers of %d year%s a strategy, seed %" PRIu64,
                settings.careers, settings.years, settings.years == 1 ? "" : "s", settings.seed);
  if (settings.shards > 1) out += format(", shard %d/%d", settings.shard, settings.shards);
  out += "\n";
  if (settings.roster) out += rosterLines(*settings.roster);
  if (outcome.partial) out += "PARTIAL: stopped before every career was played\n";
  out += "\n";
  out += row("", {"careers", "shows", "faults", "best", "worst"});
  // The figures are in the order the strategies were asked for, so a row number goes through
  // settings.strategies to reach its name.
  const auto nameOf = [&](std::size_t i) { return strategies()[settings.strategies[i]].name; };
  for (std::size_t i = 0; i < f.strategies.size(); ++i) {
    const StrategyTotals& s = f.strategies[i];
    out += row(nameOf(i),
               {whole(s.careers), whole(s.shows), whole(s.faults), named(s.best), named(s.worst)});
  }
  out += "best and worst: the year-end popularity of the last year, #career\n";
  const auto popularity = [](float v) { return shortestText(v); };
  const auto money = [](std::int32_t v) { return whole(v); };
  const auto count = [](std::int32_t v) { return whole(v); };
  for (int y = 0; y < f.years; ++y) {
    const std::string year = format("year %d", y + 1);
    out += "\n";
    out += row("End of " + year, {"in game", "fired", "bankrupt"});
    for (std::size_t i = 0; i < f.strategies.size(); ++i) {
      const StrategyTotals& s = f.strategies[i];
      const YearTotals& t = s.years[static_cast<std::size_t>(y)];
      // Divided by the careers played, so a partial run's shares are of what it finished.
      out += row(nameOf(i), {share(t.inGame, s.careers), share(t.fired, s.careers),
                             share(t.bankrupt, s.careers)});
    }
    // One entry for each block of percentiles, so that a further figure needs a title and a lambda
    // but no new loop. The lambdas hold references to the formatters above and are used within
    // this round of the year loop.
    struct Block {
      const char* title;
      std::function<std::vector<std::string>(const YearTotals&)> cells;
    };
    const Block blocks[] = {
        {"popularity", [&](const YearTotals& t) { return percentiles(t.popularity, popularity); }},
        {"money", [&](const YearTotals& t) { return percentiles(t.money, money); }},
        {"average rating",
         [&](const YearTotals& t) { return percentiles(t.ratingHundredths, hundredths); }},
        {"won against QVR", [&](const YearTotals& t) { return percentiles(t.won, count); }},
        {"title changes", [&](const YearTotals& t) { return percentiles(t.titleChanges, count); }},
    };
    for (const Block& b : blocks) {
      out += row(b.title, {"P5", "P25", "P50", "P75", "P95"});
      for (std::size_t i = 0; i < f.strategies.size(); ++i) {
        // The indent leaves 14 characters of the label for the name, which "stars-narrated" fills
        // exactly; a longer name would be cut.
        out += row("  " + std::string(nameOf(i)),
                   b.cells(f.strategies[i].years[static_cast<std::size_t>(y)]));
      }
    }
  }
  return out;
}

}  // namespace zkp::sim
