// The text almanac's lines: 80 columns, broken only between words, a name
// or a bracket kept whole on one line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "almanac/pages.h"

namespace zkp {
namespace {

// The lines of the text almanac from the heading `from` to the next blank line.
std::vector<std::string> section(const std::string& text, const std::string& from) {
  std::vector<std::string> out;
  std::size_t at = text.find(from + "\n");
  EXPECT_NE(at, std::string::npos) << text;
  at = text.find('\n', text.find('\n', at) + 1) + 1;  // past the heading and its rule
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos && end > at;
       at = end + 1) {
    out.push_back(text.substr(at, end - at));
  }
  return out;
}

// One game of five shows; the champion "X" wins the title in show 2 and
// loses it in show 4 to `lostTo`, in a narrated Cage match 6.
Almanac lostTo(const std::string& name) {
  Almanac a;
  a.games.push_back(GameFact{1, 5, GameEnd::Running});
  MatchFact match;
  match.slot = 6;
  match.type = "Cage";
  match.narrated = true;
  a.reigns.push_back(ReignFact{"X", 1, 2, 4, 1, name, match});
  return a;
}

struct LineageCase {
  const char* what;
  std::string lostTo;
  std::vector<std::string> lines;
};

TEST(AlmanacText, ALineageLineBreaksOnlyBetweenNamesAndBrackets) {
  const std::string lead = "      won in show 2; 1 defence; lost in show 4 to ";
  const std::string bracket = "(narrated Cage match 6)";
  const std::string wide(90, 'W');
  const LineageCase cases[] = {
      {"fits to the last column", "Ab Cde", {"   1. X", lead + "Ab Cde " + bracket}},
      {"the bracket goes whole to the next line",
       "Sgt Rampart",
       {"   1. X", lead + "Sgt Rampart", "        " + bracket}},
      {"one column over", "Ab Cdef", {"   1. X", lead + "Ab Cdef", "        " + bracket}},
      {"the name goes whole to the next line",
       "The Iron Dynamo Of The North Pole",
       {"   1. X", lead.substr(0, lead.size() - 1),
        "        The Iron Dynamo Of The North Pole " + bracket}},
      {"a name wider than a line is cut",
       wide,
       {"   1. X", lead.substr(0, lead.size() - 1), "        " + wide.substr(0, 71) + "~",
        "        " + bracket}},
  };
  for (const LineageCase& c : cases) {
    EXPECT_EQ(section(almanacText(lostTo(c.lostTo)), "Title lineage"), c.lines) << c.what;
  }
}

TEST(AlmanacText, AReviewWrapsUnderItsTextAndKeepsItsIndent) {
  Almanac a;
  a.games.push_back(GameFact{1, 1, GameEnd::Running});
  ShowFact show;
  show.number = 1;
  show.game = 1;
  show.year = 2000;
  a.shows.push_back(show);
  const std::string words = "The board is pleased with the numbers and asks for more of the";
  a.reviews.push_back(ReviewFact{2000, 1, 5, words + " same next year"});
  const std::vector<std::string> years = section(almanacText(a), "Years");
  ASSERT_EQ(years.size(), 4u);
  EXPECT_EQ(years[2], "      review: " + words);
  EXPECT_EQ(years[3], "              same next year");
}

}  // namespace
}  // namespace zkp
