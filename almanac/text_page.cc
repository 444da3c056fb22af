/*
 * Lays the almanac out as plain text, section by section, in lines of at most 80 columns.
 * almanacText hands one Page to the section functions in turn; they build rows from padded cells
 * and append them through line or wrap. Both end in fit, which cuts what is too wide and replaces
 * control characters, so a game text cannot break a row. Widths are counted in decoded characters,
 * not bytes, wherever a game text may appear.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "almanac/pages.h"
#include "almanac/records.h"
#include "almanac/shortest_float.h"
#include "console/concat.h"
#include "console/utf8.h"

namespace zkp {
namespace {

constexpr std::size_t kWidth = 80;

// Every character of a game text takes one column; a text longer than
// `width` is cut, its last column a '~'.
std::string fit(std::string_view text, std::size_t width) {
  std::u32string cells = decodeUtf8(text);
  for (char32_t& c : cells) {
    // A control character such as a newline or tab would upset the columns, so it is shown as a
    // one-column '?'.
    if (c < 0x20 || c == 0x7f) c = U'?';
  }
  if (cells.size() > width) {
    cells.resize(width);
    // At width 0 the text is empty and has no last character to mark. Otherwise "abcdef" at width
    // 4 becomes "abc~".
    if (width > 0) cells.back() = U'~';
  }
  return encodeUtf8(cells);
}

std::string pad(std::string_view text, std::size_t width) {
  std::string s = fit(text, width);
  // Counted in characters, since a letter outside ASCII takes several bytes. fit has already
  // limited the count to the width, so the subtraction below does not wrap round.
  const std::size_t used = decodeUtf8(s).size();
  return s + std::string(width - used, ' ');
}

// Measures bytes, so it is meant for ASCII such as the numbers passed to it. Text that is too long
// is kept whole and pushes the row to the right rather than losing digits.
std::string right(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string fixed2(double v) {
  char s[32];
  std::snprintf(s, sizeof s, "%.2f", v);
  return s;
}

std::string money(std::int32_t m) { return concat({"$", std::to_string(m)}); }

class Page {
 public:
  std::string out;

  void line(std::string_view text = {}) {
    out += fit(text, kWidth);
    out += '\n';
  }
  // Words laid out on lines of 80 columns: the first line begins with
  // `lead`, the others with `indent` spaces. A line breaks only between
  // words, so a word given whole (a name, a bracket) is never split; a word
  // wider than a line is cut.
  void wrap(std::string_view lead, const std::vector<std::string>& pieces, std::size_t indent) {
    std::string row(lead);
    std::size_t used = decodeUtf8(lead).size();
    bool first = true;
    for (const std::string& text : pieces) {
      // Leaving room for the indent lets even the widest word fit on a line of its own: with an
      // indent of 8 a word has at most 72 columns.
      const std::string word = fit(text, kWidth - indent);
      const std::size_t cells = decodeUtf8(word).size();
      // The 1 is the space before the word. After a break the word follows the indent directly, so
      // no space is added. The first word is placed without this check, so the lead should be no
      // wider than the indent.
      if (!first && used + 1 + cells > kWidth) {
        line(row);
        row = std::string(indent, ' ');
        used = indent;
      } else if (!first) {
        row += ' ';
        ++used;
      }
      row += word;
      used += cells;
      first = false;
    }
    // With no lead and no words there is nothing to write, not even a blank line.
    if (used > 0) line(row);
  }
  void heading(std::string_view title) {
    line();
    line(title);
    line(std::string(decodeUtf8(title).size(), '-'));
  }
};

// The words of a text, split at each space (two spaces give an empty word,
// so that a line that fits keeps them).
std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find(' ', at)) != std::string_view::npos; at = end + 1) {
    out.emplace_back(text.substr(at, end - at));
  }
  // The piece after the last space is added even when empty, so an empty text gives one empty word
  // and the result has at least one element.
  out.emplace_back(text.substr(at));
  return out;
}

// Joins two lists without changing either argument. Pieces keep their boundaries, so a name with
// spaces in it can be added whole beside split words.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A narrated Cage match in slot 3 reads "narrated Cage match 3"; an empty type leaves out its
// space as well, as in "quick match 2".
std::string kindOf(const MatchFact& m) {
  return std::string(m.narrated ? "narrated " : "quick ") + (m.type.empty() ? "" : m.type + " ") +
         "match " + std::to_string(m.slot);
}

void games(Page& p, const Almanac& a) {
  p.heading("Games");
  for (std::size_t i = 0; i < a.games.size(); ++i) {
    const GameFact& g = a.games[i];
    // A last show before the first one marks a game in which no show was run.
    std::string shows = g.lastShow < g.firstShow ? "no shows"
                                                 : "shows " + std::to_string(g.firstShow) + " to " +
                                                       std::to_string(g.lastShow);
    p.line("  " + right(std::to_string(i + 1), 3) + "  " + pad(shows, 24) +
           std::string(nameOf(g.end)));
  }
}

void years(Page& p, const Almanac& a) {
  p.heading("Years");
  p.line("game  year shows rating   QVR  won lost level         money popularity");
  for (const YearRecord& y : yearRecords(a)) {
    // The cell widths follow the heading above, so change them together. The divisions rely on
    // yearRecords making a record only for a year that has a show.
    p.line(right(std::to_string(y.game), 4) + right(shortestText(y.year), 6) +
           right(std::to_string(y.shows), 6) + right(fixed2(y.ratingSum / y.shows), 7) +
           right(fixed2(y.rivalSum / y.shows), 6) + right(std::to_string(y.won), 5) +
           right(std::to_string(y.lost), 5) + right(std::to_string(y.level), 6) +
           right(money(y.money), 14) + right(shortestText(y.popularity), 11));
    // The lead of 6 and the 8 characters of "review: " make 14, so later lines start under the
    // review's first word.
    if (y.review != nullptr) p.wrap("      ", words("review: " + y.review->text), 14);
  }
}

void lineage(Page& p, const Almanac& a) {
  p.heading("Title lineage");
  int n = 0;
  for (const ReignFact& r : a.reigns) {
    p.line(right(std::to_string(++n), 4) + ". " + fit(r.champion, 70));
    // Games are numbered from 1 in a reign but stored from 0, so r.game must lie between 1 and the
    // number of games.
    const GameFact& g = a.games[static_cast<std::size_t>(r.game - 1)];
    // A reign dated before the game's first show was not won in this game: with a first show of
    // 13, a reign from show 12 was held at the start.
    std::string from = r.fromShow < g.firstShow
                           ? "held at the start of game " + std::to_string(r.game)
                           : "won in show " + std::to_string(r.fromShow);
    std::vector<std::string> line = words(from + "; " + std::to_string(r.defences) +
                                          (r.defences == 1 ? " defence;" : " defences;"));
    // This test comes first because both later branches read toShow.
    if (!r.toShow) {
      line = line + words("still held");
    } else if (r.lostTo) {
      // The new champion and the bracket are single pieces, so neither is split across lines.
      // lostIn is read whenever lostTo is set, so the two must be set together.
      line = line + words("lost in show " + std::to_string(*r.toShow) + " to") +
             std::vector<std::string>{*r.lostTo, concat({"(", kindOf(*r.lostIn), ")"})};
    } else {
      line = line + words("held to the end of the game, show " + std::to_string(*r.toShow));
    }
    p.wrap("      ", line, 8);
  }
}

void wrestlers(Page& p, const Almanac& a) {
  p.heading("Wrestlers");
  p.line("name                  M   W   L standard   Cage  Table Ladder  quick title avg");
  for (const WrestlerRecord& w : wrestlerRecords(a)) {
    std::string row = pad(w.name.empty() ? "(no name)" : w.name, 18) +
                      right(std::to_string(w.matches), 5) + right(std::to_string(w.wins), 4) +
                      right(std::to_string(w.losses), 4);
    // The cells follow the order of kRecordKinds, as the heading must too. The first is wider to
    // fit the word "standard"; with normal values the row comes to 79 columns.
    for (std::size_t k = 0; k < kRecordKinds.size(); ++k) {
      row += right(std::to_string(w.byKind[k][0]) + "-" + std::to_string(w.byKind[k][1]),
                   k == 0 ? 9 : 7);
    }
    p.line(row + right(std::to_string(w.titleMatches), 6) + right(fixed2(w.averageRating()), 5));
  }
}

void best(Page& p, const Almanac& a) {
  p.heading("The ten best shows");
  for (const ShowFact* s : bestShows(a, 10)) {
    // The show's name comes last and unpadded; the cells before it normally take 50 columns, and
    // line cuts the name at the 30 left.
    p.line(right(shortestText(s->rating), 9) + "  show " + right(std::to_string(s->number), 5) +
           "  " + pad(dateOf(s->monthName, s->year, s->week), 26) + " " + s->name);
  }
  p.heading("The ten best matches");
  for (const MatchRef& m : bestMatches(a, 10)) {
    p.line(right(shortestText(m.match->rating), 9) + "  show " +
           right(std::to_string(m.show->number), 5) + "  " + fit(m.match->winner(), 20) + " def " +
           fit(m.match->loser(), 20) + " (" + kindOf(*m.match) + ")");
  }
}

void campaigns(Page& p, const Almanac& a) {
  p.heading("Campaigns");
  if (a.campaigns.empty()) p.line("  none");
  for (const CampaignFact& c : a.campaigns) {
    p.line("  " + pad(dateOf(c.monthName, c.year, c.week), 26) + " after show " +
           right(std::to_string(c.afterShow), 5) + "  " + pad(nameOf(c.kind), 10) +
           right(money(c.cost), 10));
  }
}

}  // namespace

std::string almanacText(const Almanac& a) {
  Page p;
  const std::string promoter = a.shows.empty() ? "" : a.shows.back().promoter;
  // The promoter's name is passed as one piece, so it moves to the next line whole if it does not
  // fit.
  p.wrap("", words("ZKP almanac of promoter") + std::vector<std::string>{promoter}, 2);
  if (a.shows.empty()) {
    p.line("No show was run.");
  } else {
    // front and back need at least one show, which the branch above ensures.
    const ShowFact& first = a.shows.front();
    const ShowFact& last = a.shows.back();
    p.line("From " + first.monthName + " " + shortestText(first.year) + " to " + last.monthName +
           " " + shortestText(last.year) + ": " + std::to_string(a.shows.size()) +
           (a.shows.size() == 1 ? " show" : " shows") + " in " + std::to_string(a.games.size()) +
           (a.games.size() == 1 ? " game" : " games"));
  }
  games(p, a);
  years(p, a);
  lineage(p, a);
  wrestlers(p, a);
  best(p, a);
  campaigns(p, a);
  return std::move(p.out);
}

}  // namespace zkp
