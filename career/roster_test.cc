/*
 * Checks the star lookup by name and the Roster table itself: its names, star range and the places
 * of some entries.
 */
#include "career/roster.h"

#include <gtest/gtest.h>

#include <set>

namespace zkp {
namespace {

TEST(RosterTest, StarsOfComparesNamesExactly) {
  // clang-format off
  struct Case {
    const char* name;
    // 0 marks a name that must not be found, such as one in the wrong case, cut short or with a
    // trailing blank.
    int stars;
  } cases[] = {
      {"Gideon Pratt", 1}, {"Rex Danforth", 5}, {"KVX", 4},  {"The Iron Dynamo", 4},
      {"rex danforth", 0}, {"", 0},             {"Rex", 0},  {"Rex Danforth ", 0},
      {"Espectro", 4},     {"Nobody", 0},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(starsOf(c.name), c.stars) << c.name;
}

TEST(RosterTest, EntriesAreUniqueAndTheColumnsRestOnTheirLengths) {
  std::set<std::string_view> names;
  for (const RosterEntry& e : Roster) {
    names.insert(e.name);
    EXPECT_GE(e.starValue, 1);
    EXPECT_LE(e.starValue, 5);
  }
  // The set drops duplicates, so a repeated name would leave fewer than 25.
  EXPECT_EQ(names.size(), 25u);
  EXPECT_EQ(rosterEntry(1).name.size(), 10u);
  EXPECT_EQ(rosterEntry(2).name.size(), 3u);
  EXPECT_EQ(rosterEntry(3).name.size(), 9u);
  EXPECT_EQ(rosterEntry(4).name.size(), 9u);
  EXPECT_EQ(rosterEntry(24).name, "Rex Danforth");
}

}  // namespace
}  // namespace zkp
