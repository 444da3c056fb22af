#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "almanac/pages.h"
#include "almanac/records.h"
#include "almanac/shortest_float.h"

namespace zkp {
namespace {

std::string esc(std::string_view text) {
  std::string out;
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

constexpr const char* kStyle = R"(
body{font-family:system-ui,sans-serif;max-width:1180px;margin:0 auto;padding:16px;color:#222}
h1{font-size:1.6em}h2{border-bottom:2px solid #446;margin-top:1.6em}
table{border-collapse:collapse;margin:.5em 0;font-size:.9em}
th,td{border:1px solid #ccc;padding:2px 6px;text-align:left;vertical-align:top}
td.n,th.n{text-align:right}
svg{width:100%;height:auto;background:#fafafc;border:1px solid #ddd}
.key span{display:inline-block;margin-right:1.5em}
.show{break-inside:avoid;margin-bottom:1em}
.wrap{overflow-wrap:anywhere}
@media print{body{max-width:none;padding:0}svg{border:none}h2{break-after:avoid}}
)";

struct Series {
  std::string colour;
  std::vector<double> values;
};

// A line chart of values after each show, shows along the bottom.
std::string lineChart(const std::string& title, const std::vector<Series>& series) {
  constexpr double kW = 1000, kH = 220, kLeft = 70, kBottom = 24, kTop = 10;
  double lo = 0, hi = 0;
  std::size_t n = 0;
  bool any = false;
  for (const Series& s : series) {
    n = std::max(n, s.values.size());
    for (double v : s.values) {
      lo = any ? std::min(lo, v) : v;
      hi = any ? std::max(hi, v) : v;
      any = true;
    }
  }
  if (hi == lo) hi = lo + 1;
  auto x = [&](std::size_t i) {
    return kLeft + (n <= 1 ? 0 : (kW - kLeft - 10) * static_cast<double>(i) / (n - 1));
  };
  auto y = [&](double v) { return kTop + (kH - kTop - kBottom) * (hi - v) / (hi - lo); };
  std::string svg = "<svg viewBox=\"0 0 1000 220\" role=\"img\" aria-label=\"" + esc(title) + "\">";
  svg += "<line x1=\"70\" y1=\"" + num(y(lo), 1) + "\" x2=\"990\" y2=\"" + num(y(lo), 1) +
         "\" stroke=\"#888\"></line>";
  svg += "<text x=\"64\" y=\"" + num(y(hi) + 4, 1) + "\" text-anchor=\"end\" font-size=\"12\">" +
         num(hi, hi - lo < 20 ? 2 : 0) + "</text>";
  svg += "<text x=\"64\" y=\"" + num(y(lo), 1) + "\" text-anchor=\"end\" font-size=\"12\">" +
         num(lo, hi - lo < 20 ? 2 : 0) + "</text>";
  svg += "<text x=\"70\" y=\"214\" font-size=\"12\">show 1</text>";
  svg += "<text x=\"990\" y=\"214\" text-anchor=\"end\" font-size=\"12\">show " +
         std::to_string(n) + "</text>";
  for (const Series& s : series) {
    svg += "<polyline fill=\"none\" stroke-width=\"1.5\" stroke=\"" + s.colour + "\" points=\"";
    for (std::size_t i = 0; i < s.values.size(); ++i) {
      svg += num(x(i), 1) + "," + num(y(s.values[i]), 1) + " ";
    }
    svg += "\"></polyline>";
  }
  return svg + "</svg>";
}

std::string key(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string s = "<p class=\"key\">";
  for (const auto& [colour, label] : entries) {
    s += "<span><svg viewBox=\"0 0 20 10\" style=\"width:20px;border:none\"><rect width=\"20\" "
         "height=\"10\" fill=\"";
    s += colour;
    s += "\"></rect></svg> ";
    s += label;
    s += "</span>";
  }
  return s + "</p>";
}

// The reigns as bars along the shows, one row each.
std::string reignChart(const Almanac& a) {
  const double shows = std::max<double>(1, static_cast<double>(a.shows.size()));
  const std::size_t rows = a.reigns.size();
  const double h = 14.0 * static_cast<double>(rows) + 20;
  std::string svg =
      "<svg viewBox=\"0 0 1000 " + num(h, 0) + "\" role=\"img\" aria-label=\"title reigns\">";
  const char* colours[] = {"#4a6fa5", "#c0504d", "#9bbb59", "#8064a2", "#f79646"};
  for (std::size_t i = 0; i < rows; ++i) {
    const ReignFact& r = a.reigns[i];
    const double from = r.fromShow, to = r.toShow ? *r.toShow : shows;
    const double x = 250 + 740 * from / shows;
    const double w = std::max(2.0, 740 * (to - from) / shows);
    const double y = 4 + 14.0 * static_cast<double>(i);
    svg += "<text x=\"245\" y=\"" + num(y + 10, 0) + "\" text-anchor=\"end\" font-size=\"11\">" +
           esc(r.champion.substr(0, 40)) + "</text>";
    svg += "<rect x=\"" + num(x, 1) + "\" y=\"" + num(y, 0) + "\" width=\"" + num(w, 1) +
           "\" height=\"11\" fill=\"" + colours[static_cast<std::size_t>(r.game) % 5] +
           "\"><title>" + esc(r.champion) + ", shows " + std::to_string(r.fromShow) + " to " +
           (r.toShow ? std::to_string(*r.toShow) : "now") + "</title></rect>";
  }
  return svg + "</svg>";
}

std::string cell(const std::string& text, bool numeric = false) {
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
    h += "<tr>" + cell(std::to_string(y.game), true) + cell(shortestText(y.year), true) +
         cell(std::to_string(y.shows), true) + cell(num(y.ratingSum / y.shows, 2), true) +
         cell(num(y.rivalSum / y.shows, 2), true) + cell(std::to_string(y.won), true) +
         cell(std::to_string(y.lost), true) + cell(std::to_string(y.level), true) +
         cell(std::to_string(y.money), true) + cell(shortestText(y.popularity), true) +
         cell(y.review != nullptr ? esc(y.review->text) : "") + "</tr>";
  }
  h += "</table>";
}

void charts(std::string& h, const Almanac& a) {
  Series money{"#4a6fa5", {}}, pop{"#4a6fa5", {}}, rivalPop{"#c0504d", {}}, rating{"#4a6fa5", {}},
      rival{"#c0504d", {}};
  for (const ShowFact& s : a.shows) {
    money.values.push_back(s.money);
    pop.values.push_back(s.popularity);
    rivalPop.values.push_back(s.rivalPopularity);
    rating.values.push_back(s.rating);
    rival.values.push_back(s.rivalRating);
  }
  h += "<h2>Money after each show</h2>" + lineChart("money after each show", {money});
  h += "<h2>Popularity after each show</h2>" + key({{"#4a6fa5", "ZKP"}, {"#c0504d", "QVR"}}) +
       lineChart("popularity after each show", {pop, rivalPop});
  h += "<h2>Show ratings</h2>" + key({{"#4a6fa5", "ZKP"}, {"#c0504d", "QVR"}}) +
       lineChart("each show's rating against the rival's", {rating, rival});
  h += "<h2>Title reigns</h2>" + reignChart(a);
}

void lineage(std::string& h, const Almanac& a) {
  h += "<h2>Title lineage</h2><table>" +
       head({"champion", "game", "from show", "to show", "defences", "lost to", "in"});
  for (const ReignFact& r : a.reigns) {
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
  for (const MatchRef& m : bestMatches(a, 10)) {
    h += "<tr>" + cell(shortestText(m.match->rating), true) +
         cell(std::to_string(m.show->number), true) + cell(esc(m.match->winner())) +
         cell(esc(m.match->loser())) + cell(kindOf(*m.match)) + "</tr>";
  }
  h += "</table><h2>Campaigns</h2><table>" + head({"date", "after show", "kind", "cost"});
  for (const CampaignFact& c : a.campaigns) {
    h += "<tr>" + cell(esc(dateOf(c.monthName, c.year, c.week))) +
         cell(std::to_string(c.afterShow), true) + cell(std::string(nameOf(c.kind))) +
         cell(std::to_string(c.cost), true) + "</tr>";
  }
  h += "</table>";
}

void cards(std::string& h, const Almanac& a) {
  h += "<h2>Every card</h2>";
  for (const ShowFact& s : a.shows) {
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
  const std::string promoter = a.shows.empty() ? "" : esc(a.shows.back().promoter);
  std::string h =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width\">"
      "<title>ZKP almanac: " +
      promoter + "</title><style>" + kStyle + "</style></head><body><h1>ZKP almanac of promoter " +
      promoter + "</h1>";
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
