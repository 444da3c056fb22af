#pragma once
// The pieces of the hand-drawn SVG charts that the almanac's web page and
// the simulator's share: texts as HTML, numbers and money as the axes and
// the tooltips show them, round ticks, a value scale with its grid, the
// show axis, and the pages' common style.
//
// A chart is drawn on a view kViewW units wide that the page scales to its
// width; every label is placed inside the view with room for its widest
// text, so that no width of the window cuts one.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zkp::chart {

constexpr double kViewW = 1000;

// The pages' style for the body, the tables and the charts' frame, then the
// style of the grid and the axes; each page adds its own between and after.
extern const char* const kBaseStyle;
extern const char* const kAxisStyle;

// Text for HTML: UTF-8 as validUtf8 makes it, the five special characters
// as entities.
std::string esc(std::string_view text);

// `v` with `decimals` decimals, as printf's %.*f.
std::string num(double v, int decimals);

// 1234567 as "1,234,567"; money as "$1,234,567" (the whole dollars).
std::string grouped(long long v);
std::string dollars(double v);

// Money as an axis shows it: "$142.6M", "$950K", "$0".
std::string compactDollars(double v);

// Round ticks over [lo, hi]: steps of 1, 2 or 5 times a power of ten,
// about `count` of them, the first at or below lo, the last at or above hi.
struct Ticks {
  double first = 0, step = 1;
  int count = 0;
  int decimals = 0;
  double at(int i) const { return first + step * i; }
  double last() const { return at(count - 1); }
};
Ticks niceTicks(double lo, double hi, int count);

// How a chart tells its values: on the axis, and in a point's tooltip.
struct ValueText {
  std::string (*axis)(double v, int decimals);
  std::string (*exact)(double v);
};
extern const ValueText kPlainValues;  // "6.5"
extern const ValueText kMoneyValues;  // "$142.6M" on the axis, "$142,600,000" exactly

// The y of a value: `from` at `bottom`, `to` at `top`.
struct ValueScale {
  double from, to, top, bottom;
  double y(double v) const { return bottom - (bottom - top) * (v - from) / (to - from); }
};

// A light grid line from x = left to x = right at every tick, with the
// tick's value right-aligned in the margin left of it.
std::string valueGrid(const Ticks& ticks, const ValueScale& scale, double left, double right,
                      const ValueText& text);

// Where a year (or a game) begins on the show axis: before the show at
// `index` (from 0), marked with `label`.
struct AxisMark {
  std::size_t index = 0;
  bool newGame = false;
  std::string label;
};

// The show axis that every chart of shows shares: x of a show (numbered
// from 1), with round show ticks and a mark where each year or game begins.
class ShowAxis {
 public:
  // `spans`: each show a span of the axis, show k ending at x(k); else each
  // show a point, show 1 at the left end and the last at the right.
  ShowAxis(std::size_t shows, std::vector<AxisMark> marks, double left, double right, bool spans)
      : shows_(shows), marks_(std::move(marks)), left_(left), right_(right), spans_(spans) {}

  double x(double show) const;
  // Where the show at index i (from 0) begins.
  double begins(std::size_t i) const;
  // Grid lines and labels from y = top to y = bottom; labels below bottom.
  std::string draw(double top, double bottom) const;

 private:
  std::size_t shows_;
  std::vector<AxisMark> marks_;
  double left_, right_;
  bool spans_;
};

}  // namespace zkp::chart
