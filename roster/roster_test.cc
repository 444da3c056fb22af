#include "roster/roster.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

#include "roster/roster_file.h"

namespace zkp {
namespace {

// A lookup that finds no entry gives 0, which no wrestler can have because star values start at 1.
// Case, a part of a name and a trailing blank all count as differences: "Rex Danforth" gives 5,
// "Rex Danforth " gives 0.
TEST(RosterTest, StarsOfComparesNamesExactly) {
  // clang-format off
  struct Case {
    const char* name;
    int stars;
  } cases[] = {
      {"Gideon Pratt", 1}, {"Rex Danforth", 5}, {"KVX", 4},  {"The Iron Dynamo", 4},
      {"rex danforth", 0}, {"", 0},             {"Rex", 0},  {"Rex Danforth ", 0},
      {"Espectro", 4},     {"Nobody", 0},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(builtInRoster().starsOf(c.name), c.stars) << c.name;
}

TEST(RosterTest, BuiltInEntriesAreUniqueAndTheColumnsRestOnTheirLengths) {
  const Roster& roster = builtInRoster();
  // The set drops repeated names, so its size reaches 25 only if no two entries share one.
  std::set<std::string> names;
  for (const RosterEntry& e : roster.entries) {
    names.insert(e.name);
    EXPECT_GE(e.starValue, 1);
    EXPECT_LE(e.starValue, 5);
    EXPECT_LE(e.name.size(), Roster::kLongestName);
  }
  EXPECT_EQ(names.size(), 25u);
  EXPECT_EQ(roster.entry(1).name.size(), 10u);
  EXPECT_EQ(roster.entry(2).name.size(), 3u);
  EXPECT_EQ(roster.entry(3).name.size(), 9u);
  EXPECT_EQ(roster.entry(4).name.size(), 9u);
  EXPECT_EQ(roster.entry(24).name, "Rex Danforth");
}

// The built-in roster's entry lines, with entry `entry`'s line (0: none)
// replaced by `replacement`.
std::string builtInWith(int entry, const std::string& replacement) {
  // Entries count from 1, so 0 matches no line and leaves the text as it was. The replacement
  // comes without a line end, which is added here.
  std::string text;
  for (int n = 1; n <= Roster::kEntries; ++n) {
    text += (n == entry ? replacement : rosterEntryLine(builtInRoster().entry(n))) + "\n";
  }
  return text;
}

TEST(RosterFileTest, TheBuiltInRosterWrittenOutReadsBackTheSame) {
  const auto read = parseRoster(rosterFileText(builtInRoster()));
  ASSERT_TRUE(std::holds_alternative<Roster>(read));
  EXPECT_EQ(std::get<Roster>(read), builtInRoster());
}

// A # starts a comment only as the first character after blanks: "Wrestler #7" keeps its own. The
// text opens with a UTF-8 byte order mark and ends its lines with CR LF, and neither may end up in
// a name.
TEST(RosterFileTest, CommentsBlanksAndAnEditorsLineEndsArePassedOver) {
  std::string text = "\xEF\xBB\xBF# my league\r\n\r\n";
  for (int n = 1; n <= Roster::kEntries; ++n) {
    // The stars run 2, 3, 4, 5, 1 and round again: entry 1 has 2, entry 7 has 7 % 5 + 1 = 3 and
    // entry 25 has 1.
    text += "  " + std::to_string(n % 5 + 1) + "\t  Wrestler #" + std::to_string(n) + "  \r\n";
    if (n == 3) text += "   # an indented comment\n\t\n";
  }
  text += "# the end, with no line end";
  const auto read = parseRoster(text);
  // The message after << is evaluated only when the check fails, so std::get<RosterError> does not
  // throw on a good read.
  ASSERT_TRUE(std::holds_alternative<Roster>(read)) << std::get<RosterError>(read).message;
  const Roster& roster = std::get<Roster>(read);
  EXPECT_EQ(roster.entry(1), (RosterEntry{"Wrestler #1", 2}));
  EXPECT_EQ(roster.entry(25), (RosterEntry{"Wrestler #25", 1}));
  EXPECT_EQ(roster.starsOf("Wrestler #7"), 3);
}

// The length limit counts characters, not bytes: the accented name takes more than 16 bytes but
// has 15 characters, and passes.
TEST(RosterFileTest, NamesOfTheLongestLengthAndAnyOneCellCharacterAreGood) {
  const std::string longest(Roster::kLongestName, 'W');
  const std::string wide = "Ñandú Ölçek-Žiž";  // 15 characters, 20 bytes
  const auto read = parseRoster(builtInWith(2, "3 " + longest));
  ASSERT_TRUE(std::holds_alternative<Roster>(read));
  EXPECT_EQ(std::get<Roster>(read).entry(2).name, longest);
  const auto accented = parseRoster(builtInWith(25, "2 " + wide));
  ASSERT_TRUE(std::holds_alternative<Roster>(accented));
  EXPECT_EQ(std::get<Roster>(accented).starsOf(wide), 2);
}

TEST(RosterFileTest, ABadFileNamesItsLineAndWhatIsWrong) {
  const std::string all = builtInWith(0, "");
  struct Case {
    const char* what;
    std::string text;
    // Counted over the text's physical lines, blanks and comments included. The extra wrestler
    // follows 25 entries and a blank line, so it is reported at 27; a text that ends too soon is
    // reported at its last line, and an empty one at 1.
    int line;
    std::string message;
  } cases[] = {
      {"empty", "", 1, "the roster ends after 0 wrestlers; it needs 25"},
      {"missing", all.substr(0, all.rfind("4 Espectro")) + "# gone\n", 25,
       "the roster ends after 24 wrestlers; it needs 25"},
      {"extra", all + "\n3 Extra Man\n", 27, "a wrestler too many: a roster has 25"},
      {"star too high", builtInWith(3, "6 Dane Voss"), 3, "the star value 6 is not 1 to 5"},
      {"star zero", builtInWith(3, "0 Dane Voss"), 3, "the star value 0 is not 1 to 5"},
      {"star of two digits", builtInWith(3, "15 Dane Voss"), 3, "the star value 15 is not 1 to 5"},
      {"no star", builtInWith(4, "Lon Tarry"), 4,
       "a wrestler's line is the star value (1 to 5), a blank and the name"},
      {"name first", builtInWith(4, "Lon Tarry 4"), 4,
       "a wrestler's line is the star value (1 to 5), a blank and the name"},
      {"no name", builtInWith(5, "4   "), 5,
       "the wrestler has no name: a wrestler's line is the star value (1 to 5), a blank and "
       "the name"},
      {"duplicate", builtInWith(9, "3 KVX"), 9, "'KVX' is already the name of entry 2"},
      {"too long by one", builtInWith(6, "5 " + std::string(17, 'x')), 6,
       "the name 'xxxxxxxxxxxxxxxxx' is 17 characters long; at most 16 fit the screens"},
      {"wide", builtInWith(7, "5 Marco 相撲"), 7,
       "the name 'Marco 相撲' holds U+76F8, a character that does not take one cell"},
      {"combining", builtInWith(7, "5 Jose\xCC\x81"), 7,
       "the name 'Jose\xCC\x81' holds U+0301, a character that does not take one cell"},
      {"tab inside", builtInWith(8, "5 Sgt\tRampart"), 8,
       "the name 'Sgt\tRampart' holds U+0009, a character that does not take one cell"},
      {"quote", builtInWith(8, "5 \"Sgt\" Rampart"), 8,
       "the name '\"Sgt\" Rampart' holds a double quote, which the booking's prompts take as "
       "quoting"},
      {"invalid UTF-8", builtInWith(10, "5 Rory \xC3"), 10, "the line is not valid UTF-8"},
      {"a stray carriage return", builtInWith(11, "3 Dirk\rMalvern"), 11,
       "the name 'Dirk\rMalvern' holds U+000D, a character that does not take one cell"},
  };
  for (const Case& c : cases) {
    const auto read = parseRoster(c.text);
    // Stops the test at the first text that is wrongly accepted, since std::get<RosterError> would
    // throw on a Roster.
    ASSERT_TRUE(std::holds_alternative<RosterError>(read)) << c.what;
    EXPECT_EQ(std::get<RosterError>(read).line, c.line) << c.what;
    EXPECT_EQ(std::get<RosterError>(read).message, c.message) << c.what;
  }
}

}  // namespace
}  // namespace zkp
