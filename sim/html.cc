/*
 * Turns the figures of a run into one HTML page of tables and inline SVG, building it all as a
 * string. The entry point at the end wraps its arguments in a Page, which the chart and table
 * builders read and none of them change. A strategy is known here by its place in the run, and
 * that place picks its figures, its name and its colour alike. The fan charts first reduce each
 * show's histogram to five percentiles, then settle one scale for all strategies, then draw. The
 * histogram of reviews likewise fixes its bins over all strategies before it counts.
 */
#include "sim/html.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "almanac/chart.h"
#include "almanac/shortest_float.h"
#include "console/concat.h"
#include "sim/strategies.h"

namespace zkp::sim {
namespace {

using chart::esc;
using chart::num;
using chart::Ticks;
using chart::ValueScale;
using chart::ValueText;

// figuresHtml joins this between the almanac's base style and its axis style, with kChartStyle
// last. Where two CSS rules weigh the same, the later one wins, so the order of the join is part
// of the result.
constexpr const char* kOwnStyle =
    R"(.chart text{fill:#222}.chart text.legend{font-size:13px}.chart text.year{fill:#555}
)";
constexpr const char* kChartStyle = R"(.chart line.year{stroke:#c8c8c8;stroke-dasharray:2 3}
.chart path.line{fill:none;stroke-width:2.2}.chart line.key{stroke-width:2.2}
.chart .outer{fill-opacity:.18;stroke:none}.chart .inner{fill-opacity:.4;stroke:none}
.chart circle.hover{fill:transparent;stroke:none}
.chart circle.hover:hover,.chart rect:hover{stroke:#000;stroke-width:1}
p.partial{font-weight:bold;color:#a00000}
@media print{body{max-width:none;padding:0;color:#000}svg.chart{border:none;min-width:0;print-color-adjust:exact;-webkit-print-color-adjust:exact}.plot{overflow:visible}.chart .grid{stroke:#bbb}h2{break-after:avoid}.plot{break-inside:avoid}}
)";

// Each strategy has a colour of Okabe and Ito's set, which colour-blind
// readers tell apart, and a dash pattern of its own, so that the lines are
// told apart in greyscale too.
struct Look {
  const char* colour;
  const char* dash;
};
constexpr Look kLooks[] = {{"#0072B2", "none"},    {"#D55E00", "8 3"}, {"#009E73", "2 3"},
                           {"#CC79A7", "9 3 2 3"}, {"#E69F00", "4 2"}, {"#56B4E9", "1 2"},
                           {"#000000", "12 4"}};

// The argument is the strategy's place in the run, not its index in strategies(), so a strategy
// may change colour between runs that list different ones. The looks repeat after the seventh:
// place 7 gets the look of place 0.
Look lookOf(std::size_t strategy) { return kLooks[strategy % std::size(kLooks)]; }

// The layout of every chart of shows, as the almanac's.
constexpr double kH = 280, kLeft = 80, kRight = 980, kTop = 34, kBottom = 236;

// The order counts: fanChart takes slots 0 and 4 as the light band's edges, 1 and 3 as the dark
// band's and 2 as the median, and fanTicks takes the first and last as a fan's lowest and highest
// value.
constexpr int kPercentiles[] = {5, 25, 50, 75, 95};

std::string percentAxis(double v, int decimals) { return num(v, decimals) + "%"; }
std::string percentExact(double v) { return num(v, 1) + "%"; }
const ValueText kPercentValues{percentAxis, percentExact};

// With nothing to take a share of, the answer is a dash, which also keeps the division from a zero
// divisor. 1 of 3 gives 33.3%.
std::string share(std::int64_t part, std::int64_t whole) {
  return whole == 0 ? "-" : percentExact(100.0 * static_cast<double>(part) / whole);
}

struct Page {
  // Both are held by reference, so they must outlive the Page. They run in parallel:
  // settings.strategies[i] is the index in strategies() of the strategy whose totals are
  // figures.strategies[i].
  const Settings& settings;
  const Figures& figures;
  std::size_t shows;  // the shows of the years asked for
  // Must not be zero once a chart is drawn: showName divides by it and axis() steps by it.
  // figuresHtml returns before the charts when there are no shows.
  std::size_t perYear;

  // Already escaped, so it goes straight into markup. Text that svgOpen will escape itself must
  // use the raw name, or an ampersand would be escaped twice.
  std::string name(std::size_t strategy) const {
    return esc(strategies()[settings.strategies[strategy]].name);
  }
  // "show 54 (year 1)"
  std::string showName(std::size_t index) const {
    // The index counts from zero and the text from one. With 10 shows a year, index 9 is show 10
    // of year 1 and index 10 is show 11 of year 2.
    return "show " + std::to_string(index + 1) + " (year " + std::to_string(index / perYear + 1) +
           ")";
  }
  chart::ShowAxis axis() const {
    std::vector<chart::AxisMark> marks;
    for (std::size_t y = 0; y * perYear < shows; ++y) {
      // A mark carries the number of shows played before its year: with 10 shows a year, 0, 10 and
      // 20 for years 1, 2 and 3.
      marks.push_back({y * perYear, false, std::to_string(y + 1)});
    }
    return {shows, std::move(marks), kLeft, kRight, false};
  }
};

// Takes the title unescaped and escapes it for both the label and the tooltip. The element is left
// open, so a chart must add the closing tag on every way out, the early ones too.
std::string svgOpen(const std::string& title, double height) {
  return "<svg class=\"chart\" viewBox=\"0 0 " + num(chart::kViewW, 0) + " " + num(height, 0) +
         "\" role=\"img\" aria-label=\"" + esc(title) + "\"><title>" + esc(title) + "</title>";
}

std::string baseLine(double bottom) {
  return "<line class=\"axis\" x1=\"" + num(kLeft, 0) + "\" x2=\"" + num(kRight, 0) + "\" y1=\"" +
         num(bottom, 0) + "\" y2=\"" + num(bottom, 0) + "\"></line>";
}

// The text is put in as markup, unescaped, because fanChart passes a tspan through here. Callers
// escape any name first.
std::string legendText(double x, const std::string& text) {
  return "<text class=\"legend\" x=\"" + num(x, 1) + "\" y=\"18\">" + text + "</text>";
}

// Every strategy's colour and name, above the chart: a line in its dash
// pattern, or (`swatch`) a patch of its colour.
std::string strategyLegend(const Page& p, bool swatch) {
  std::string svg;
  double x = kLeft;
  for (std::size_t i = 0; i < p.figures.strategies.size(); ++i) {
    const Look look = lookOf(i);
    if (swatch) {
      svg += "<rect x=\"" + num(x, 1) + "\" y=\"8\" width=\"24\" height=\"12\" fill=\"" +
             look.colour + "\"></rect>";
    } else {
      svg += "<line class=\"key\" x1=\"" + num(x, 1) + "\" x2=\"" + num(x + 24, 1) +
             "\" y1=\"14\" y2=\"14\" stroke=\"" + look.colour + "\" stroke-dasharray=\"" +
             look.dash + "\"></line>";
    }
    const std::string name = p.name(i);
    svg += legendText(x + 30, name);
    // The width of a name is estimated, not measured: 7.5 units a byte, plus 30 for the key before
    // it and 10 of gap after. A name of 8 letters moves the next key on by 100 units.
    x += 40 + 7.5 * static_cast<double>(name.size());
  }
  return svg;
}

// Transparent points that carry a tooltip each: at most about 150 along a
// series, so that a century of shows keeps the page small, the first and
// the last show among them.
template <class Title>
std::string hoverPoints(std::size_t count, const chart::ShowAxis& axis,
                        const std::vector<double>& ys, Title title) {
  std::string svg;
  // Shows are drawn at their number from one, while ys and title are indexed from zero. The
  // title's text goes in unescaped.
  const auto point = [&](std::size_t k) {
    svg += "<circle class=\"hover\" cx=\"" + num(axis.x(static_cast<double>(k + 1)), 1) +
           "\" cy=\"" + num(ys[k], 1) + "\" r=\"4\"><title>" + title(k) + "</title></circle>";
  };
  // Rounded up, so that up to 150 shows each get a point and 151 take every second. For 520 shows
  // the stride is 4: 130 points from 0 to 516, and then show index 519, which the stride misses,
  // is added below.
  const std::size_t stride = std::max<std::size_t>(1, (count + 149) / 150);
  for (std::size_t k = 0; k < count; k += stride) point(k);
  if (count > 0 && (count - 1) % stride != 0) point(count - 1);
  return svg;
}

std::string survivalChart(const Page& p) {
  // The range asked for is 0 to 100 whatever the figures are, so a strategy that loses few careers
  // is not stretched to look like one that loses many.
  const Ticks t = chart::niceTicks(0, 100, 5);
  const ValueScale scale{t.first, t.last(), kTop, kBottom};
  const chart::ShowAxis axis = p.axis();
  std::string svg = svgOpen("share of careers still in their first game after each show", kH);
  svg += chart::valueGrid(t, scale, kLeft, kRight, kPercentValues);
  svg += axis.draw(kTop, kBottom) + baseLine(kBottom) + strategyLegend(p, false);
  for (std::size_t i = 0; i < p.figures.strategies.size(); ++i) {
    const StrategyTotals& s = p.figures.strategies[i];
    // No careers means no share to plot, and the division below would have a zero divisor. The
    // strategy still stands in the legend, drawn above.
    if (s.careers == 0) continue;
    const Look look = lookOf(i);
    std::vector<double> ys;
    std::string d;
    for (std::size_t k = 0; k < p.shows; ++k) {
      // The divisor is the strategy's total of careers, not the number left after the show before,
      // so each point reads as a share of the whole start.
      ys.push_back(scale.y(100.0 * static_cast<double>(s.perShow[k].inGame) / s.careers));
      const std::string x = num(axis.x(static_cast<double>(k + 1)), 1);
      // A step: the share after a show holds until the next.
      d += k == 0 ? "M" + x + " " + num(ys[k], 1) : "H" + x + "V" + num(ys[k], 1);
    }
    svg += "<path class=\"line\" stroke=\"" + std::string(look.colour) + "\" stroke-dasharray=\"" +
           look.dash + "\" d=\"" + d + "\"></path>";
    svg += hoverPoints(p.shows, axis, ys, [&](std::size_t k) {
      return p.name(i) + ", after " + p.showName(k) + ": " + share(s.perShow[k].inGame, s.careers) +
             " still in the first game (" + chart::grouped(s.perShow[k].inGame) + " of " +
             chart::grouped(s.careers) + ")";
    });
  }
  return svg + "</svg>";
}

// A strategy's percentiles of one measure after each show, up to the last
// show that a career still in its first game played.
struct Fan {
  std::vector<std::array<double, 5>> at;
  std::vector<std::int64_t> careers;
};

// The pointer to a member lets the same code read popularity and money, whose histograms differ in
// type. Slot k of both vectors belongs to show k, so their common length tells how many shows the
// fan covers.
template <class T>
Fan fanOf(const StrategyTotals& s, Histogram<T> ShowTotals::*measure) {
  Fan fan;
  for (const ShowTotals& show : s.perShow) {
    const Histogram<T>& h = show.*measure;
    // percentile needs a histogram that holds values. Stopping here, rather than skipping the
    // show, keeps the fan's indexes equal to the show's.
    if (h.total == 0) break;
    std::array<double, 5> values{};
    for (std::size_t j = 0; j < values.size(); ++j) values[j] = h.percentile(kPercentiles[j]);
    fan.at.push_back(values);
    fan.careers.push_back(h.total);
  }
  return fan;
}

// The rounded ticks that hold every strategy's fan; a range with nothing
// between its ends is widened, so that the ticks stay distinct.
Ticks fanTicks(const std::vector<Fan>& fans, bool money) {
  double lo = 0, hi = 0;
  bool any = false;
  for (const Fan& fan : fans) {
    for (const auto& values : fan.at) {
      // The flag makes the first values found replace the starting zeros, which would otherwise
      // pull a range such as 40 to 60 down to 0. Percentiles rise with their rank, so front and
      // back are the fan's extremes at that show.
      lo = any ? std::min(lo, values.front()) : values.front();
      hi = any ? std::max(hi, values.back()) : values.back();
      any = true;
    }
  }
  // The least range is 2 for popularity; for money it is 100,000 or a fifth of the larger end,
  // whichever is more. Money that stands at 2,000,000 throughout gets a range of 400,000, from
  // 1,800,000 to 2,200,000. With no fan at all the range is centred on zero, so the empty charts
  // still have a scale.
  const double least = money ? std::max(1e5, 0.2 * std::max(std::abs(lo), std::abs(hi))) : 2;
  if (hi - lo < least) {
    const double middle = (lo + hi) / 2;
    lo = middle - least / 2;
    hi = middle + least / 2;
  }
  return chart::niceTicks(lo, hi, 5);
}

// Runs along the upper edge from the first show to the last and back along the lower one, so that
// closing the path encloses the band. Both edges are slots of kPercentiles. The fan must not be
// empty, since the path would then have no starting point.
std::string edgePath(const Fan& fan, const chart::ShowAxis& axis, const ValueScale& scale,
                     std::size_t upper, std::size_t lower) {
  std::string d;
  const auto to = [&](const char* how, std::size_t k, std::size_t edge) {
    d += concat(
        {how, num(axis.x(static_cast<double>(k + 1)), 1), " ", num(scale.y(fan.at[k][edge]), 1)});
  };
  for (std::size_t k = 0; k < fan.at.size(); ++k) to(k == 0 ? "M" : "L", k, upper);
  // The test comes before the decrement, so the body sees the last index down to 0 and the
  // unsigned counter is never used after it wraps.
  for (std::size_t k = fan.at.size(); k-- > 0;) to("L", k, lower);
  return d + "Z";
}

// One strategy's fan: the band of P5 to P95, the band of P25 to P75 over
// it, the median on top.
std::string fanChart(const Page& p, std::size_t strategy, const std::string& measure,
                     const Fan& fan, const Ticks& t, const ValueText& text) {
  const ValueScale scale{t.first, t.last(), kTop, kBottom};
  const chart::ShowAxis axis = p.axis();
  const Look look = lookOf(strategy);
  const std::string colour = look.colour;
  // The raw name, not p.name, since svgOpen does the escaping.
  std::string svg = svgOpen(measure + " after each show, " +
                                std::string(strategies()[p.settings.strategies[strategy]].name),
                            kH);
  svg += chart::valueGrid(t, scale, kLeft, kRight, text);
  svg += axis.draw(kTop, kBottom) + baseLine(kBottom);
  const std::string name = p.name(strategy);
  svg += legendText(kLeft, "<tspan font-weight=\"bold\">" + name + "</tspan>");
  double x = kLeft + 20 + 7.5 * static_cast<double>(name.size());
  svg += "<line class=\"key\" x1=\"" + num(x, 1) + "\" x2=\"" + num(x + 24, 1) +
         "\" y1=\"14\" y2=\"14\" stroke=\"" + colour + "\"></line>" + legendText(x + 30, "median");
  x += 100;
  for (const auto& [cls, label] : {std::pair{"inner", "P25 to P75"}, {"outer", "P5 to P95"}}) {
    svg += "<rect class=\"" + std::string(cls) + "\" x=\"" + num(x, 1) +
           "\" y=\"8\" width=\"24\" height=\"12\" fill=\"" + colour + "\"></rect>" +
           legendText(x + 30, label);
    x += 120;
  }
  // A strategy whose fan is empty still gets its grid and legend, so the page shows a chart in its
  // place.
  if (fan.at.empty()) return svg + "</svg>";
  // SVG paints in document order: the wide band goes first, the narrow band and the median over
  // it, and the hover points last, where nothing covers them from the pointer.
  svg += "<path class=\"outer\" fill=\"" + colour + "\" d=\"" + edgePath(fan, axis, scale, 4, 0) +
         "\"></path>";
  svg += "<path class=\"inner\" fill=\"" + colour + "\" d=\"" + edgePath(fan, axis, scale, 3, 1) +
         "\"></path>";
  std::vector<double> ys;
  std::string d;
  for (std::size_t k = 0; k < fan.at.size(); ++k) {
    ys.push_back(scale.y(fan.at[k][2]));
    d += concat(
        {k == 0 ? "M" : "L", num(axis.x(static_cast<double>(k + 1)), 1), " ", num(ys[k], 1)});
  }
  svg += "<path class=\"line\" stroke=\"" + colour + "\" d=\"" + d + "\"></path>";
  // The points sit on the median, but each tooltip gives all five percentiles, and the number of
  // careers behind them, which shrinks as careers end.
  svg += hoverPoints(fan.at.size(), axis, ys, [&](std::size_t k) {
    std::string tip = name + ", after " + p.showName(k) + ", " + chart::grouped(fan.careers[k]) +
                      (fan.careers[k] == 1 ? " career" : " careers");
    for (std::size_t j = 0; j < 5; ++j) {
      tip += (j == 0 ? ": P" : ", P") + std::to_string(kPercentiles[j]) + " " +
             text.exact(fan.at[k][j]);
    }
    return tip;
  });
  return svg + "</svg>";
}

template <class T>
std::string fanCharts(const Page& p, const std::string& measure, Histogram<T> ShowTotals::*values,
                      const ValueText& text, bool money) {
  // All fans are built before any is drawn, because the ticks come from all of them together. The
  // charts then share one scale and can be compared by eye.
  std::vector<Fan> fans;
  for (const StrategyTotals& s : p.figures.strategies) fans.push_back(fanOf(s, values));
  const Ticks t = fanTicks(fans, money);
  std::string h;
  for (std::size_t i = 0; i < fans.size(); ++i) {
    h += "<div class=\"plot\">" + fanChart(p, i, measure, fans[i], t, text) + "</div>";
  }
  return h;
}

// The last year's review: for each strategy, the share of the careers that
// reached it in each stretch of popularity.
std::string popularityHistogram(const Page& p) {
  // Needs at least one strategy with a year; figuresHtml returns earlier when there is none. The
  // first strategy stands for all, as a run has the same years for each.
  const std::size_t year = p.figures.strategies.front().years.size() - 1;
  double lo = 0, hi = 0;
  bool any = false;
  for (const StrategyTotals& s : p.figures.strategies) {
    const Histogram<float>& h = s.years[year].popularity;
    if (h.total == 0) continue;
    // The histogram's map is sorted, so its first and last keys are the least and greatest value.
    lo = any ? std::min<double>(lo, h.counts.begin()->first) : h.counts.begin()->first;
    hi = any ? std::max<double>(hi, h.counts.rbegin()->first) : h.counts.rbegin()->first;
    any = true;
  }
  if (!any) return "<p>No career reached the review.</p>";
  // Popularity moves in fixed steps: a bin is never narrower than the
  // closest two values, so that no bin stands empty between two full ones.
  std::set<float> values;
  // The values of all strategies go into one set because they share the bins: the closest two may
  // come from different strategies.
  for (const StrategyTotals& s : p.figures.strategies) {
    for (const auto& [value, n] : s.years[year].popularity.counts) values.insert(value);
  }
  double gap = 0;
  // The set is not empty here, so looking one past the first element is allowed. A single value
  // leaves the gap at 0, and the loop below then keeps the first choice of ticks.
  for (auto v = values.begin(); std::next(v) != values.end(); ++v) {
    const double d = static_cast<double>(*std::next(v)) - *v;
    gap = gap == 0 ? d : std::min(gap, d);
  }
  Ticks edges = chart::niceTicks(lo, hi, 16);
  // Fewer ticks are asked for until the step is no smaller than the gap, or 2 have been tried. For
  // the values 40, 42 and 44 a step of 1 would leave the bins from 41 and 43 empty, while a step
  // of 2 ends the search. The small tolerance accepts a step that equals the gap but for rounding.
  for (int count = 15; count > 1 && edges.step < gap - 1e-9; --count) {
    edges = chart::niceTicks(lo, hi, count);
  }
  // A bin holds its lower edge and not its upper one. With edges from 40 in steps of 2, 41.9 falls
  // in bin 0 and 42 in bin 1; the small addend keeps 42 there when the division comes out a hair
  // under 1. The value must not lie below the first edge, as the result is unsigned.
  const auto binOf = [&](double v) {
    return static_cast<std::size_t>(std::floor((v - edges.first) / edges.step + 1e-9));
  };
  // Counted from the highest value, not from the ticks, because a value right on the last edge
  // needs a bin above it: 50 in the example falls in bin 5, which makes 6 bins.
  const std::size_t bins = binOf(hi) + 1;
  std::vector<std::vector<std::int64_t>> counts(p.figures.strategies.size(),
                                                std::vector<std::int64_t>(bins));
  double most = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const Histogram<float>& h = p.figures.strategies[i].years[year].popularity;
    for (const auto& [value, n] : h.counts) counts[i][binOf(value)] += n;
    // The tallest bar of any strategy sets the scale. Bars are shares of the strategy's own
    // reviewed careers, so strategies that keep few careers can be compared with those that keep
    // many.
    for (std::int64_t n : counts[i]) {
      if (h.total > 0) most = std::max(most, 100.0 * static_cast<double>(n) / h.total);
    }
  }
  const Ticks t = chart::niceTicks(0, most, 5);
  const ValueScale scale{t.first, t.last(), kTop, kBottom};
  const double width = (kRight - kLeft) / static_cast<double>(bins);
  const auto edgeX = [&](std::size_t b) { return kLeft + width * static_cast<double>(b); };
  std::string svg = svgOpen("popularity at the review of year " + std::to_string(year + 1), kH);
  svg += chart::valueGrid(t, scale, kLeft, kRight, kPercentValues);
  svg += baseLine(kBottom) + strategyLegend(p, true);
  double lastLabel = -1e9;
  // One more edge than there are bins. Every edge gets its tick line, but a label is left out when
  // it would crowd the last one drawn: a label of 4 characters needs 38 units. The starting value
  // far to the left lets the first label through.
  for (std::size_t b = 0; b <= bins; ++b) {
    const std::string label = num(edges.at(static_cast<int>(b)), edges.decimals);
    const double x = edgeX(b);
    svg += "<line class=\"tick\" x1=\"" + num(x, 1) + "\" x2=\"" + num(x, 1) + "\" y1=\"" +
           num(kBottom, 0) + "\" y2=\"" + num(kBottom + 4, 0) + "\"></line>";
    if (x - lastLabel < 7.0 * static_cast<double>(label.size()) + 10) continue;
    svg += "<text class=\"tick\" text-anchor=\"middle\" x=\"" + num(x, 1) + "\" y=\"" +
           num(kBottom + 15, 0) + "\">" + label + "</text>";
    lastLabel = x;
  }
  svg += "<text class=\"axis\" text-anchor=\"middle\" x=\"" + num((kLeft + kRight) / 2, 0) +
         "\" y=\"" + num(kBottom + 32, 0) + "\">popularity; each bar the share of its strategy's " +
         "careers reviewed</text>";
  // The bars of a bin share its middle eight tenths, with a tenth free on either side. With 3
  // strategies and bins 90 wide a bar is 24 wide, and the bars start 9, 33 and 57 from the edge.
  const double bar = 0.8 * width / static_cast<double>(counts.size());
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const std::int64_t total = p.figures.strategies[i].years[year].popularity.total;
    for (std::size_t b = 0; b < bins; ++b) {
      // Leaves out bars without height. It also guards the division below: a strategy with no
      // reviewed careers has only zero counts and never gets that far.
      if (counts[i][b] == 0) continue;
      const double top = scale.y(100.0 * static_cast<double>(counts[i][b]) / total);
      svg += "<rect class=\"bar\" x=\"" +
             num(edgeX(b) + 0.1 * width + bar * static_cast<double>(i), 2) + "\" y=\"" +
             num(top, 1) + "\" width=\"" + num(bar, 2) + "\" height=\"" + num(kBottom - top, 1) +
             "\" fill=\"" + lookOf(i).colour + "\"><title>" + p.name(i) + ": " +
             share(counts[i][b], total) + " of the careers reviewed (" +
             chart::grouped(counts[i][b]) + " of " + chart::grouped(total) + ") from " +
             num(edges.at(static_cast<int>(b)), edges.decimals) + " to under " +
             num(edges.at(static_cast<int>(b) + 1), edges.decimals) + "</title></rect>";
    }
  }
  return svg + "</svg>";
}

// Puts the text in as markup, so a name must come escaped. Numbers take the class that the
// headings of their columns have.
std::string cell(const std::string& text, bool numeric = true) {
  return numeric ? "<td class=\"n\">" + text + "</td>" : "<td>" + text + "</td>";
}

// A line for each strategy: what its careers came to by the last year's end.
std::string summaryTable(const Page& p) {
  const int year = p.settings.years;
  std::string h =
      "<table><tr><th>strategy</th><th class=\"n\">careers</th><th "
      "class=\"n\">shows</th><th class=\"n\">in the first game</th><th "
      "class=\"n\">fired</th><th class=\"n\">bankrupt</th><th class=\"n\">median "
      "popularity</th><th class=\"n\">median money</th></tr>";
  for (std::size_t i = 0; i < p.figures.strategies.size(); ++i) {
    const StrategyTotals& s = p.figures.strategies[i];
    const YearTotals& last = s.years.back();
    // The shares are of all the strategy's careers, the medians only of those in the year's
    // histograms. A median is asked for only when its histogram holds values, since percentile has
    // no answer for an empty one.
    h += "<tr>" + cell(p.name(i), false) + cell(chart::grouped(s.careers)) +
         cell(chart::grouped(s.shows)) + cell(share(last.inGame, s.careers)) +
         cell(share(last.fired, s.careers)) + cell(share(last.bankrupt, s.careers)) +
         cell(last.popularity.total ? shortestText(last.popularity.percentile(50)) : "-") +
         cell(last.money.total ? chart::dollars(last.money.percentile(50)) : "-") + "</tr>";
  }
  return h + "</table><p>At the end of year " + std::to_string(year) +
         "; the medians over the careers that reached its review.</p>";
}

}  // namespace

std::string figuresHtml(const Settings& settings, const Outcome& outcome) {
  const Figures& f = outcome.figures;
  const std::size_t shows = f.strategies.empty() ? 0 : f.strategies.front().perShow.size();
  // The larger of 1 and the years keeps the division defined for figures of no years.
  const Page p{settings, f, shows, shows / static_cast<std::size_t>(std::max(1, f.years))};
  // Joined from names that are escaped already, so the string goes into the title and the heading
  // as it is.
  std::string names;
  for (std::size_t i = 0; i < f.strategies.size(); ++i) {
    names += (i == 0 ? "" : ", ") + p.name(i);
  }
  std::string h =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width\">"
      "<title>ZKP simulation: " +
      names + "</title><style>" + chart::kBaseStyle + kOwnStyle + chart::kAxisStyle + kChartStyle +
      "</style></head><body><h1>ZKP simulation: " + names + "</h1>";
  h += "<p>" + chart::grouped(settings.careers) + (settings.careers == 1 ? " career" : " careers") +
       " for each strategy, of up to " + std::to_string(settings.years) +
       (settings.years == 1 ? " year" : " years") + " each, seed " + std::to_string(settings.seed) +
       ".</p>";
  if (settings.roster) {
    // The names stay raw here, because starsOf looks one of them up, and are escaped as they are
    // written. The list must hold at least one name, as its first is read.
    const std::vector<std::string> top = topNames(*settings.roster);
    std::string booked;
    for (std::size_t i = 0; i < top.size(); ++i)
      booked += (i == 0 ? "" : ", ") + chart::esc(top[i]);
    h += "<p>Played with a roster of its own: " + chart::esc(settings.roster->entry(24).name) +
         " holds the title at the start, and the stars strategies book its " +
         std::to_string(settings.roster->starsOf(top.front())) + "-star names: " + booked + ".</p>";
  }
  if (outcome.partial) {
    h += "<p class=\"partial\">PARTIAL: the run was stopped before every career was played.</p>";
  }
  // The table and charts below read the first strategy, the last year and the shows per year, so
  // without strategies or shows the page ends here, with its closing tags.
  if (f.strategies.empty() || shows == 0) return h + "</body></html>\n";
  h += summaryTable(p);
  h += "<h2>Still in the first game</h2><p>The share of the careers still in their first game "
       "(neither fired nor bankrupt) after each show.</p><div class=\"plot\">" +
       survivalChart(p) + "</div>";
  const std::string fans =
      "<p>Over the careers still in their first game after each show: the light band holds "
      "the middle nine tenths (P5 to P95), the dark band the middle half (P25 to P75), the "
      "line is the median.</p>";
  h += "<h2>Popularity after each show</h2>" + fans +
       fanCharts(p, "popularity", &ShowTotals::popularity, chart::kPlainValues, false);
  h += "<h2>Money after each show</h2>" + fans +
       fanCharts(p, "money", &ShowTotals::money, chart::kMoneyValues, true);
  h += "<h2>Popularity at the review of year " + std::to_string(settings.years) +
       "</h2><div class=\"plot\">" + popularityHistogram(p) + "</div>";
  return h + "</body></html>\n";
}

}  // namespace zkp::sim
