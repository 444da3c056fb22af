/*
 * Builds the almanac as one HTML string with its styles and SVG charts inside it. almanacHtml
 * writes the head and then calls the section functions in page order, each appending to the same
 * string and reading the same unchanged Almanac. For the line charts the facts are first copied
 * into Series, one value a show; the reign chart and the tables read the facts directly. Names and
 * texts from the facts are escaped where they enter the markup, since the cell helper inserts its
 * text as it is.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "almanac/chart.h"
#include "almanac/pages.h"
#include "almanac/records.h"
#include "almanac/shortest_float.h"
#include "console/utf8.h"

namespace zkp {
namespace {

using chart::dollars;
using chart::esc;
using chart::kViewW;
using chart::niceTicks;
using chart::num;
using chart::ShowAxis;
using chart::Ticks;
using chart::ValueText;

// The almanac's own style, between and after the shared parts.
constexpr const char* kLineStyle =
    R"(.chart text{fill:#222}.chart text.legend{font-size:13px}.chart text.group{font-weight:bold}
.chart text.name{font-size:11px}.chart text.year{fill:#555}
)";
// The hidden points are filled with transparent and not with none, because an unfilled shape would
// not react to the pointer and its tooltip would be lost. The circles switch their stroke off
// because the rules for .own and .rival, meant for lines, match them too.
constexpr const char* kOwnStyle =
    R"(.chart line.year{stroke:#c8c8c8;stroke-dasharray:2 3}.chart line.game{stroke:#666;stroke-dasharray:6 3}
.chart path,.chart line.own,.chart line.rival{fill:none}.chart .band{fill:#E69F00;fill-opacity:.3;stroke:none}
.chart .own{stroke:#0072B2;stroke-width:2.2}
.chart .rival{stroke:#E69F00;stroke-width:1.2;stroke-dasharray:5 3}
.chart circle.own{fill:#0072B2;stroke:none}.chart circle.rival{fill:#E69F00;stroke:none}
.chart .points.hidden circle{fill:transparent}
.chart rect:hover,.chart circle:hover{stroke:#000;stroke-width:1}
.show{break-inside:avoid;margin-bottom:1em}
.wrap{overflow-wrap:anywhere}
@media print{body{max-width:none;padding:0;color:#000}svg.chart{border:none;min-width:0;print-color-adjust:exact;-webkit-print-color-adjust:exact}.plot{overflow:visible}.chart .grid{stroke:#bbb}h2{break-after:avoid}.plot{break-inside:avoid}}
)";

// ---- charts ------------------------------------------------------------------
//
// Drawn by hand in SVG on a 1000-unit-wide view. Every label is placed
// inside the view with room to spare for its widest text, so no width of
// the window cuts one. Colours are Okabe and Ito's, told apart in greyscale
// too: the promotion's own line dark and solid (blue #0072B2), the rival's
// light and dashed (orange #E69F00) beneath it; the styles are in kOwnStyle.

constexpr const char* kGameColours[] = {"#0072B2", "#D55E00", "#009E73", "#CC79A7", "#56B4E9"};

// The value at index i belongs to the show at index i of the almanac. Every series needs exactly
// one value a show, as lineChart uses the same index for both when it writes the tooltips.
struct Series {
  std::string label;
  std::vector<double> values;
  bool rival = false;
};

// The show axis of the almanac's charts: a mark where each year or game
// begins, labelled with the year ("game 2, 2003" where a game begins).
ShowAxis showAxis(const Almanac& a, double left, double right, bool spans) {
  std::vector<chart::AxisMark> marks;
  for (std::size_t i = 0; i < a.shows.size(); ++i) {
    const ShowFact& s = a.shows[i];
    // The first show always gets a mark, and the test for i == 0 comes first so that the show
    // before it is not read.
    const bool starts = i == 0 || s.year != a.shows[i - 1].year || s.game != a.shows[i - 1].game;
    if (!starts) continue;
    // The very first mark carries the year alone, even though a game begins there. If game 2
    // begins in 2000, its mark reads "game 2, 2000", also when the show before it was in the same
    // year.
    const bool newGame = i > 0 && s.game != a.shows[i - 1].game;
    marks.push_back({i, newGame,
                     (newGame ? "game " + std::to_string(s.game) + ", " : std::string()) +
                         shortestText(s.year)});
  }
  return {a.shows.size(), std::move(marks), left, right, spans};
}

// Past this many shows the rival's line would fill its range with ups and
// downs; it is drawn as a light band instead, from its lowest to its highest
// value in each stretch of a few shows.
constexpr std::size_t kBandAfter = 100;

// `band`: the rival is drawn as a band, not a line.
std::string legend(const std::vector<Series>& series, double x, double y, bool band) {
  std::string svg;
  for (const Series& s : series) {
    if (s.rival && band) {
      svg += "<rect class=\"band\" x=\"" + num(x, 1) + "\" y=\"" + num(y - 10, 1) +
             "\" width=\"24\" height=\"12\"></rect>";
    } else {
      svg += "<line class=\"" + std::string(s.rival ? "rival" : "own") + "\" x1=\"" + num(x, 1) +
             "\" x2=\"" + num(x + 24, 1) + "\" y1=\"" + num(y - 4, 1) + "\" y2=\"" + num(y - 4, 1) +
             "\"></line>";
    }
    svg += "<text class=\"legend\" x=\"" + num(x + 30, 1) + "\" y=\"" + num(y, 1) + "\">" +
           esc(s.label) + (s.rival && band ? ", lowest to highest" : "") + "</text>";
    // Moves right past the sample and the label, at 7.5 units a byte: "ZKP" takes 40 + 22.5 = 62.5
    // units. The extra 130 make room for the words added to a band's label.
    x += 40 + 7.5 * static_cast<double>(validUtf8(s.label).size()) + (s.rival && band ? 130 : 0);
  }
  return svg;
}

std::string pointTitle(const ShowFact& s, const Series& series, const ValueText& text, double v) {
  // A title element inside an SVG shape is what browsers show as its tooltip. The value is given
  // in its exact form here, not in the shortened one of the axis.
  return "<title>Show " + std::to_string(s.number) + ", " +
         esc(dateOf(s.monthName, s.year, s.week)) + ": " + esc(series.label) + " " + text.exact(v) +
         "</title>";
}

template <typename Y>
std::string rivalBand(const std::vector<double>& values, const ShowAxis& axis, Y y) {
  constexpr std::size_t kStretches = 200;
  const std::size_t n = values.size();
  std::string d;
  std::vector<std::string> lows;  // the bottom edge, drawn back from the right
  for (std::size_t k = 0; k < kStretches; ++k) {
    // Multiplying before dividing makes the stretches meet without gap or overlap. With 250
    // values, stretch 2 covers index 2 alone and stretch 3 covers 3 and 4. With fewer than 200
    // values some stretches are empty and are skipped.
    const std::size_t from = k * n / kStretches, to = (k + 1) * n / kStretches;
    if (from >= to) continue;
    const auto [lo, hi] = std::minmax_element(values.begin() + static_cast<std::ptrdiff_t>(from),
                                              values.begin() + static_cast<std::ptrdiff_t>(to));
    // Indices count from 0 and shows from 1, so the half-open range from..to covers the shows from
    // + 1 to to.
    const double x0 = axis.x(static_cast<double>(from + 1)), x1 = axis.x(static_cast<double>(to));
    d += d.empty() ? "M" : "L";
    // The top edge is written at once, from left to right. The bottom edge is kept in pieces that
    // each run from right to left; appended in reverse order below, they lead back to the start,
    // and Z closes the outline.
    d += num(x0, 1) + " " + num(y(*hi), 1) + "H" + num(x1, 1);
    lows.push_back("L" + num(x1, 1) + " " + num(y(*lo), 1) + "H" + num(x0, 1));
  }
  for (auto low = lows.rbegin(); low != lows.rend(); ++low) d += *low;
  return "<path class=\"band\" d=\"" + d + "Z\"></path>";
}

// A line chart of values after each show. The rival's series is drawn first,
// as a light dashed step line, so the promotion's own line stays on top.
std::string lineChart(const Almanac& a, const std::string& title, std::vector<Series> series,
                      const ValueText& text) {
  constexpr double kH = 280, kLeft = 80, kRight = 980, kTop = 34, kBottom = 236;
  double lo = 0, hi = 0;
  bool any = false;
  for (const Series& s : series) {
    for (double v : s.values) {
      // The first value sets both bounds, so the axis is not forced to include zero. Without any
      // value both stay 0, and niceTicks widens that to a range that can be drawn.
      lo = any ? std::min(lo, v) : v;
      hi = any ? std::max(hi, v) : v;
      any = true;
    }
  }
  const Ticks t = niceTicks(lo, hi, 5);
  // The scale runs between the outer ticks, not between lo and hi, so the lowest and highest grid
  // lines lie on the edges of the plot and every value falls between them.
  const chart::ValueScale scale{t.first, t.last(), kTop, kBottom};
  auto y = [&](double v) { return scale.y(v); };
  const ShowAxis axis = showAxis(a, kLeft, kRight, false);
  std::string svg = "<svg class=\"chart\" viewBox=\"0 0 " + num(kViewW, 0) + " " + num(kH, 0) +
                    "\" role=\"img\" aria-label=\"" + esc(title) + "\"><title>" + esc(title) +
                    "</title>";
  svg += chart::valueGrid(t, scale, kLeft, kRight, text);
  svg += axis.draw(kTop, kBottom);
  svg += "<line class=\"axis\" x1=\"" + num(kLeft, 0) + "\" x2=\"" + num(kRight, 0) + "\" y1=\"" +
         num(kBottom, 0) + "\" y2=\"" + num(kBottom, 0) + "\"></line>";
  // Written before the sort below, so the legend keeps the order the caller gave, with the
  // promotion first, while the drawing order puts the rival first.
  svg += legend(series, kLeft, 18, a.shows.size() > kBandAfter);
  std::stable_sort(series.begin(), series.end(),
                   [](const Series& p, const Series& q) { return p.rival && !q.rival; });
  const std::size_t n = a.shows.size();
  const bool dots = n <= 80;
  for (const Series& s : series) {
    // Same limit as the one handed to the legend, which goes by the number of shows; the two agree
    // because a series has one value a show.
    if (s.rival && s.values.size() > kBandAfter) {
      svg += rivalBand(s.values, axis, y);
      continue;
    }
    svg += "<path class=\"" + std::string(s.rival ? "rival" : "own") + "\" d=\"";
    for (std::size_t i = 0; i < s.values.size(); ++i) {
      const double px = axis.x(static_cast<double>(i + 1)), py = y(s.values[i]);
      if (i == 0) {
        svg += "M" + num(px, 1) + " " + num(py, 1);
      } else if (s.rival) {  // a step: the rival's value holds until its next show
        svg += "H" + num(px, 1) + "V" + num(py, 1);
      } else {
        svg += "L" + num(px, 1) + " " + num(py, 1);
      }
    }
    svg += "\"></path>";
  }
  // One point a show and series, each with its tooltip; on a long career
  // the points are not drawn, only hovered.
  svg += std::string("<g class=\"points") + (dots ? "" : " hidden") + "\">";
  for (const Series& s : series) {
    for (std::size_t i = 0; i < s.values.size(); ++i) {
      svg += "<circle class=\"" + std::string(s.rival ? "rival" : "own") + "\" cx=\"" +
             num(axis.x(static_cast<double>(i + 1)), 1) + "\" cy=\"" + num(y(s.values[i]), 1) +
             "\" r=\"" + (dots ? "3" : "2.5") + "\">" +
             pointTitle(a.shows[i], s, text, s.values[i]) + "</circle>";
    }
  }
  return svg + "</g></svg>";
}

// A champion's name cut to fit the row labels, whole in the tooltip.
std::string rowName(const std::string& name) {
  // Cut by code points, so a character of several bytes is never split. A name of 22 stays whole;
  // one of 23 becomes 21 and an ellipsis. The escaping comes last, because a cut could otherwise
  // fall inside an entity.
  std::u32string cells = decodeUtf8(validUtf8(name));
  if (cells.size() > 22) {
    cells.resize(21);
    cells += U'\u2026';
  }
  return esc(encodeUtf8(cells));
}

// The reigns on the shared show axis: for each game, one row a champion
// (in the order they first held the title) with all of that champion's
// reigns in it.
std::string reignChart(const Almanac& a) {
  constexpr double kLeft = 250, kRight = 980, kRow = 16, kTop = 8;
  struct Row {
    int game;
    std::string champion;
    std::vector<const ReignFact*> reigns;
  };
  std::vector<Row> rows;
  // Maps a game and a champion to the row that holds them. The positions are right only until the
  // rows are sorted, and the map is not used after that.
  std::map<std::pair<int, std::string>, std::size_t> index;
  for (const ReignFact& r : a.reigns) {
    // rows.size() is the place the new row will take if the pair is new; for a known pair
    // try_emplace leaves the stored place alone. A champion in two games gets a row in each.
    auto [at, fresh] = index.try_emplace({r.game, r.champion}, rows.size());
    if (fresh) rows.push_back(Row{r.game, r.champion, {}});
    rows[at->second].reigns.push_back(&r);
  }
  // Has to be stable: within a game the rows keep the order in which the champions first held the
  // title.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& p, const Row& q) { return p.game < q.game; });
  // A heading row before each game's champions.
  double y = kTop;
  // The bars are collected here first, because the height of the view and the lower end of the
  // axis are known only after the last row. They are added to the svg after the axis, so they lie
  // on top of its lines.
  std::string body;
  const ShowAxis axis = showAxis(a, kLeft, kRight, true);
  const double shows = static_cast<double>(a.shows.size());
  // Games count from 1, so the first row always differs from 0 and gets its heading.
  int game = 0;
  for (const Row& row : rows) {
    if (row.game != game) {
      game = row.game;
      body += "<text class=\"group\" x=\"4\" y=\"" + num(y + 12, 1) + "\">Game " +
              std::to_string(game) + "</text>";
      y += kRow;
    }
    body += "<text class=\"name\" text-anchor=\"end\" x=\"" + num(kLeft - 6, 0) + "\" y=\"" +
            num(y + 11.5, 1) + "\">" + rowName(row.champion) + "</text>";
    for (const ReignFact* r : row.reigns) {
      // On this axis x(k) is where show k ends, so a reign from show 1 to show 3 fills the spans
      // of shows 2 and 3. One that starts at 0 begins at the left edge, and an open one runs to
      // the last show.
      const double from = r->fromShow, to = r->toShow ? *r->toShow : shows;
      // At least 2 units wide, so a reign lost in the same show that began it can still be seen
      // and hovered.
      const double x0 = axis.x(from), x1 = std::max(x0 + 2, axis.x(to));
      // The colours repeat after the fifth game: game 6 has the index 5 % 5 = 0 and looks like
      // game 1. A start below the game's first show marks the champion the game opened with; in
      // game 2 with first show 2, a reign from show 1 is "held at the start".
      body += "<rect x=\"" + num(x0, 1) + "\" y=\"" + num(y + 2, 1) + "\" width=\"" +
              num(x1 - x0, 1) + "\" height=\"" + num(kRow - 4, 0) + "\" fill=\"" +
              kGameColours[static_cast<std::size_t>(r->game - 1) % std::size(kGameColours)] +
              "\"><title>" + esc(r->champion) + ", game " + std::to_string(r->game) + ": " +
              (r->fromShow < a.games[static_cast<std::size_t>(r->game - 1)].firstShow
                   ? std::string("held at the start")
                   : "won in show " + std::to_string(r->fromShow)) +
              ", " + (r->toShow ? "to show " + std::to_string(*r->toShow) : "still held") + ", " +
              std::to_string(r->defences) + (r->defences == 1 ? " defence" : " defences") +
              (r->lostTo ? ", lost to " + esc(*r->lostTo) : "") + "</title></rect>";
    }
    y += kRow;
  }
  const double bottom = y + 4;
  // The 40 units under the last row hold the two rows of axis labels, whose baselines lie 15 and
  // 30 below the line.
  std::string svg = "<svg class=\"chart reigns\" viewBox=\"0 0 " + num(kViewW, 0) + " " +
                    num(bottom + 40, 0) +
                    "\" role=\"img\" aria-label=\"title reigns\"><title>Title reigns</title>";
  svg += axis.draw(kTop, bottom);
  svg += "<line class=\"axis\" x1=\"" + num(kLeft, 0) + "\" x2=\"" + num(kRight, 0) + "\" y1=\"" +
         num(bottom, 0) + "\" y2=\"" + num(bottom, 0) + "\"></line>";
  return svg + body + "</svg>";
}

std::string cell(const std::string& text, bool numeric = false) {
  // The text goes in as markup, so anything that comes from the facts has to be escaped by the
  // caller. The "wrap" class lets a long word break instead of widening the table.
  return numeric ? "<td class=\"n\">" + text + "</td>" : "<td class=\"wrap\">" + text + "</td>";
}

std::string head(std::initializer_list<const char*> names) {
  std::string s = "<tr>";
  for (const char* n : names) s += std::string("<th>") + n + "</th>";
  return s + "</tr>";
}

std::string kindOf(const MatchFact& m) {
  return esc(m.type.empty() ? "(none)" : m.type) + (m.narrated ? ", narrated" : ", quick");
}

void summary(std::string& h, const Almanac& a) {
  h += "<h2>Games</h2><table>" + head({"game", "shows", "end"});
  for (std::size_t i = 0; i < a.games.size(); ++i) {
    const GameFact& g = a.games[i];
    h += "<tr>" + cell(std::to_string(i + 1), true) +
         cell(g.lastShow < g.firstShow
                  ? "none"
                  : std::to_string(g.firstShow) + " to " + std::to_string(g.lastShow)) +
         cell(std::string(nameOf(g.end))) + "</tr>";
  }
  h += "</table><h2>Years</h2><table>" + head({"game", "year", "shows", "rating", "QVR", "won",
                                               "lost", "level", "money", "popularity", "review"});
  for (const YearRecord& y : yearRecords(a)) {
    // The record holds sums, so the averages are formed here, by the number of shows in that year.
    // A year without a review has a null pointer and gets an empty cell, which keeps the row at
    // its eleven columns.
    h += "<tr>" + cell(std::to_string(y.game), true) + cell(shortestText(y.year), true) +
         cell(std::to_string(y.shows), true) + cell(num(y.ratingSum / y.shows, 2), true) +
         cell(num(y.rivalSum / y.shows, 2), true) + cell(std::to_string(y.won), true) +
         cell(std::to_string(y.lost), true) + cell(std::to_string(y.level), true) +
         cell(dollars(y.money), true) + cell(shortestText(y.popularity), true) +
         cell(y.review != nullptr ? esc(y.review->text) : "") + "</tr>";
  }
  h += "</table>";
}

void charts(std::string& h, const Almanac& a) {
  // The third member marks the rival's series; where it is left out the series is the promotion's
  // own. That flag decides the colour, the step line and the drawing order in lineChart.
  Series money{"ZKP", {}}, pop{"ZKP", {}}, rivalPop{"QVR", {}, true}, rating{"ZKP", {}},
      rival{"QVR", {}, true};
  for (const ShowFact& s : a.shows) {
    money.values.push_back(s.money);
    pop.values.push_back(s.popularity);
    rivalPop.values.push_back(s.rivalPopularity);
    rating.values.push_back(s.rating);
    rival.values.push_back(s.rivalRating);
  }
  const ValueText& plain = chart::kPlainValues;
  const ValueText& cash = chart::kMoneyValues;
  h += "<h2>Money after each show</h2><div class=\"plot\">" +
       lineChart(a, "money after each show", {money}, cash) + "</div>";
  h += "<h2>Popularity after each show</h2><div class=\"plot\">" +
       lineChart(a, "popularity after each show", {pop, rivalPop}, plain) + "</div>";
  h += "<h2>Show ratings</h2><div class=\"plot\">" +
       lineChart(a, "each show's rating against the rival's", {rating, rival}, plain) + "</div>";
  h += "<h2>Title reigns</h2><div class=\"plot\">" + reignChart(a) + "</div>";
}

void lineage(std::string& h, const Almanac& a) {
  h += "<h2>Title lineage</h2><table>" +
       head({"champion", "game", "from show", "to show", "defences", "lost to", "in"});
  for (const ReignFact& r : a.reigns) {
    // The opening reign of a game shows the number before that game's first show, so the first row
    // of the table reads 0 under "from show". A reign that ended with its game has a last show,
    // but the two cells about its loss stay empty.
    h += "<tr>" + cell(esc(r.champion)) + cell(std::to_string(r.game), true) +
         cell(std::to_string(r.fromShow), true) +
         cell(r.toShow ? std::to_string(*r.toShow) : "still held", true) +
         cell(std::to_string(r.defences), true) + cell(r.lostTo ? esc(*r.lostTo) : "") +
         cell(r.lostIn ? kindOf(*r.lostIn) + ", match " + std::to_string(r.lostIn->slot) : "") +
         "</tr>";
  }
  h += "</table>";
}

void records(std::string& h, const Almanac& a) {
  h += "<h2>Wrestlers</h2><table>" + head({"name", "matches", "wins", "losses", "standard", "Cage",
                                           "Table", "Ladder", "quick", "title", "average"});
  for (const WrestlerRecord& w : wrestlerRecords(a)) {
    h += "<tr>" + cell(esc(w.name)) + cell(std::to_string(w.matches), true) +
         cell(std::to_string(w.wins), true) + cell(std::to_string(w.losses), true);
    // The pairs have to match the headings from "standard" to "quick" in number and order; one
    // more or less would shift the title count and the average under the wrong heading.
    for (const auto& [won, lost] : w.byKind) {
      h += cell(std::to_string(won) + "&ndash;" + std::to_string(lost), true);
    }
    h += cell(std::to_string(w.titleMatches), true) + cell(num(w.averageRating(), 2), true) +
         "</tr>";
  }
  h += "</table><h2>The ten best shows</h2><table>" + head({"rating", "show", "date", "name"});
  for (const ShowFact* s : bestShows(a, 10)) {
    h += "<tr>" + cell(shortestText(s->rating), true) + cell(std::to_string(s->number), true) +
         cell(esc(dateOf(s->monthName, s->year, s->week))) + cell(esc(s->name)) + "</tr>";
  }
  h += "</table><h2>The ten best matches</h2><table>" +
       head({"rating", "show", "winner", "loser", "kind"});
  // The winner and the loser are worked out from side1Won, so these columns do not tell who stood
  // on which side; the cards below do.
  for (const MatchRef& m : bestMatches(a, 10)) {
    h += "<tr>" + cell(shortestText(m.match->rating), true) +
         cell(std::to_string(m.show->number), true) + cell(esc(m.match->winner())) +
         cell(esc(m.match->loser())) + cell(kindOf(*m.match)) + "</tr>";
  }
  h += "</table><h2>Campaigns</h2><table>" + head({"date", "after show", "kind", "cost"});
  for (const CampaignFact& c : a.campaigns) {
    // A count of 0 under "after show" means that the campaign was bought before the first show of
    // the journal. The count runs on across games.
    h += "<tr>" + cell(esc(dateOf(c.monthName, c.year, c.week))) +
         cell(std::to_string(c.afterShow), true) + cell(std::string(nameOf(c.kind))) +
         cell(dollars(c.cost), true) + "</tr>";
  }
  h += "</table>";
}

void cards(std::string& h, const Almanac& a) {
  h += "<h2>Every card</h2>";
  for (const ShowFact& s : a.shows) {
    // The "show" class keeps a card and its heading together on one page when printed.
    h += "<div class=\"show\"><h3>Show " + std::to_string(s.number) + ": " + esc(s.name) + " (" +
         esc(dateOf(s.monthName, s.year, s.week)) + ")</h3><p>rating " + shortestText(s.rating) +
         " against " + esc(s.rivalName) + " " + shortestText(s.rivalRating) + ": " +
         std::string(nameOf(s.verdict())) + "</p><table>" +
         head({"match", "side 1", "side 2", "kind", "winner", "rating", "title"});
    for (const MatchFact& m : s.matches) {
      h += "<tr>" + cell(std::to_string(m.slot), true) + cell(esc(m.side1)) + cell(esc(m.side2)) +
           cell(kindOf(m)) + cell(esc(m.winner())) + cell(shortestText(m.rating), true) +
           cell(std::string(nameOf(m.title))) + "</tr>";
    }
    h += "</table></div>";
  }
}

}  // namespace

std::string almanacHtml(const Almanac& a) {
  // Taken from the latest show, and left empty when there is none, as back() needs an element. It
  // is escaped once here and then used in both the title and the heading.
  const std::string promoter = a.shows.empty() ? "" : esc(a.shows.back().promoter);
  // The order of the styles matters where two rules weigh the same, since CSS then takes the later
  // one. The print rules in kOwnStyle darken the grid and drop the minimum width of the charts, so
  // they have to follow kAxisStyle and kBaseStyle.
  std::string h =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width\">"
      "<title>ZKP almanac: " +
      promoter + "</title><style>" + chart::kBaseStyle + kLineStyle + chart::kAxisStyle +
      kOwnStyle + "</style></head><body><h1>ZKP almanac of promoter " + promoter + "</h1>";
  // Guards front() and back(), which need at least one show. The sections below run in either
  // case: without shows the loops add no rows, and the show axis draws nothing.
  if (a.shows.empty()) {
    h += "<p>No show was run.</p>";
  } else {
    h += "<p>From " + esc(a.shows.front().monthName) + " " + shortestText(a.shows.front().year) +
         " to " + esc(a.shows.back().monthName) + " " + shortestText(a.shows.back().year) + ": " +
         std::to_string(a.shows.size()) + (a.shows.size() == 1 ? " show in " : " shows in ") +
         std::to_string(a.games.size()) + (a.games.size() == 1 ? " game.</p>" : " games.</p>");
  }
  summary(h, a);
  charts(h, a);
  lineage(h, a);
  records(h, a);
  cards(h, a);
  return h + "</body></html>\n";
}

}  // namespace zkp
