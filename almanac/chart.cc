/*
 * Produces the text fragments of SVG and HTML that a page joins into charts: escaped strings,
 * formatted numbers, a value grid and a show axis. No state is kept between calls. niceTicks picks
 * the steps, a ValueScale built from its result gives their heights, and valueGrid draws the two
 * together. ShowAxis::draw calls niceTicks itself for the show numbers.
 */
#include "almanac/chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "almanac/pages.h"
#include "almanac/shortest_float.h"
#include "console/concat.h"

namespace zkp::chart {

// The minimum width of the svg works with the scrolling .plot box: in a narrow window the chart
// scrolls sideways instead of shrinking its labels further.
const char* const kBaseStyle = R"(
body{font-family:system-ui,sans-serif;max-width:1180px;margin:0 auto;padding:16px;color:#222}
h1{font-size:1.6em}h2{border-bottom:2px solid #446;margin-top:1.6em}
table{border-collapse:collapse;margin:.5em 0;font-size:.9em}
th,td{border:1px solid #ccc;padding:2px 6px;text-align:left;vertical-align:top}
td.n,th.n{text-align:right}
.plot{overflow-x:auto}
svg.chart{display:block;box-sizing:border-box;width:100%;min-width:600px;height:auto;background:#fff;border:1px solid #ddd;font-size:12px}
)";

const char* const kAxisStyle =
    ".chart .grid{stroke:#e4e4e4}.chart line.axis,.chart line.tick{stroke:#555}.chart "
    "text.axis{fill:#555;font-style:italic}\n";

std::string esc(std::string_view text) {
  std::string out;
  // Going byte by byte is enough, because the bytes of a multi-byte UTF-8 character are never
  // equal to one of these five ASCII characters.
  for (char c : validUtf8(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string num(double v, int decimals) {
  char s[40];
  std::snprintf(s, sizeof s, "%.*f", decimals, v);
  return s;
}

std::string grouped(long long v) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left form whole groups of three: 1234567 gets one at i = 1
    // (6 left) and at i = 4 (3 left). The test on i keeps 123 from starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return v < 0 ? "-" + out : out;
}

std::string dollars(double v) {
  // The cast drops the cents toward zero, so -0.5 becomes "$0" without a sign.
  const auto whole = static_cast<long long>(v);
  return concat({whole < 0 ? "-$" : "$", grouped(whole < 0 ? -whole : whole)});
}

std::string compactDollars(double v) {
  const char* sign = v < 0 ? "-$" : "$";
  const double a = std::abs(v);
  std::string s;
  if (a >= 1e9) {
    s = num(a / 1e9, 1) + "B";
  } else if (a >= 1e6) {
    s = num(a / 1e6, 1) + "M";
  } else if (a >= 1e3) {
    s = num(a / 1e3, 1) + "K";
  } else {
    return a == 0 ? "$0" : sign + num(a, 0);
  }
  const std::size_t dot = s.find(".0");
  if (dot != std::string::npos && dot + 3 == s.size()) s.erase(dot, 2);  // "$150.0M" -> "$150M"
  return sign + s;
}

Ticks niceTicks(double lo, double hi, int count) {
  // An empty range would make the step zero and its logarithm infinite; 5 to 5 becomes 4 to 6.
  if (!(hi > lo)) {
    lo -= 1;
    hi += 1;
  }
  const double rough = (hi - lo) / count;
  // For 0 to 43 with count 5, rough is 8.6 and power 1; 1, 2 and 5 are too small, so the step is
  // 10 and the ticks run from 0 to 50.
  const double power = std::pow(10, std::floor(std::log10(rough)));
  double step = power;
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    step = m * power;
    if (step >= rough) break;
  }
  Ticks t;
  t.step = step;
  // The 1e-9 absorbs rounding errors, so that a bound lying on a tick does not gain a further
  // step.
  t.first = std::floor(lo / step + 1e-9) * step;
  t.count = static_cast<int>(std::ceil(hi / step - 1e-9) - std::floor(lo / step + 1e-9)) + 1;
  // A step of 0.5 needs one decimal (the floor of its logarithm is -1); a step of 20 gives -1,
  // raised to 0.
  t.decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  return t;
}

namespace {
std::string plainAxis(double v, int decimals) { return num(v, decimals); }
// Narrowing gives back the float that a value was widened from, without the extra digits of the
// double.
std::string plainExact(double v) { return shortestText(static_cast<float>(v)); }
std::string moneyAxis(double v, int /*decimals*/) { return compactDollars(v); }
std::string moneyExact(double v) { return dollars(v); }
}  // namespace

const ValueText kPlainValues{plainAxis, plainExact};
const ValueText kMoneyValues{moneyAxis, moneyExact};

std::string valueGrid(const Ticks& ticks, const ValueScale& scale, double left, double right,
                      const ValueText& text) {
  std::string svg;
  for (int i = 0; i < ticks.count; ++i) {
    const double at = scale.y(ticks.at(i));
    svg += "<line class=\"grid\" x1=\"" + num(left, 0) + "\" x2=\"" + num(right, 0) + "\" y1=\"" +
           num(at, 1) + "\" y2=\"" + num(at, 1) + "\"></line>";
    svg += "<text class=\"tick\" text-anchor=\"end\" x=\"" + num(left - 6, 0) + "\" y=\"" +
           num(at + 4, 1) + "\">" + text.axis(ticks.at(i), ticks.decimals) + "</text>";
  }
  return svg;
}

double ShowAxis::x(double show) const {
  const auto n = static_cast<double>(shows_);
  // With 10 shows between 250 and 980, x(3) is 250 + 730 * 0.3 = 469. The divisor is at least 1,
  // so an axis without shows stays defined.
  if (spans_) return left_ + (right_ - left_) * std::clamp(show, 0.0, n) / std::max(1.0, n);
  return n <= 1 ? left_ : left_ + (right_ - left_) * (show - 1) / (n - 1);
}

double ShowAxis::begins(std::size_t i) const { return x(static_cast<double>(spans_ ? i : i + 1)); }

std::string ShowAxis::draw(double top, double bottom) const {
  std::string svg;
  if (shows_ == 0) return svg;
  // Year marks: a light line and the year, each label clear of the one before.
  double lastLabel = -1e9;
  for (const AxisMark& m : marks_) {
    const double at = begins(m.index);
    svg += "<line class=\"" + std::string(m.newGame ? "game" : "year") + "\" x1=\"" + num(at, 1) +
           "\" x2=\"" + num(at, 1) + "\" y1=\"" + num(top, 1) + "\" y2=\"" + num(bottom + 30, 1) +
           "\"></line>";
    // Allows 7 units a byte: after "2003" another year needs more than 36 units of distance. A
    // label left out does not move lastLabel, and its line is still drawn.
    const double width = 7.0 * static_cast<double>(m.label.size());
    if (at - lastLabel > width + 8 && at + width <= kViewW - 4) {
      svg += "<text class=\"year\" x=\"" + num(at + 3, 1) + "\" y=\"" + num(bottom + 30, 1) +
             "\">" + m.label + "</text>";
      lastLabel = at;
    }
  }
  // Show ticks.
  const Ticks t = niceTicks(1, static_cast<double>(shows_), 8);
  for (int i = 0; i < t.count; ++i) {
    // With 42 shows the ticks fall on 0, 10, 20, 30, 40 and 50: the first is moved to show 1, and
    // the last ends the loop.
    const double show = std::max(1.0, t.at(i));
    if (t.at(i) > static_cast<double>(shows_)) break;
    const double at = x(show);
    svg += "<line class=\"tick\" x1=\"" + num(at, 1) + "\" x2=\"" + num(at, 1) + "\" y1=\"" +
           num(bottom, 1) + "\" y2=\"" + num(bottom + 4, 1) + "\"></line>";
    svg += "<text class=\"tick\" text-anchor=\"middle\" x=\"" + num(at, 1) + "\" y=\"" +
           num(bottom + 15, 1) + "\">" + num(show, 0) + "</text>";
  }
  // The axis's own words, in the margin left of its two rows.
  svg += "<text class=\"axis\" text-anchor=\"end\" x=\"" + num(left_ - 6, 1) + "\" y=\"" +
         num(bottom + 15, 1) + "\">show</text><text class=\"axis\" text-anchor=\"end\" x=\"" +
         num(left_ - 6, 1) + "\" y=\"" + num(bottom + 30, 1) + "\">year</text>";
  return svg;
}

}  // namespace zkp::chart
