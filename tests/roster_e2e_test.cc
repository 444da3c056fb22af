// Rosters of one's own on the real binary: zkp roster check and show, a
// bad roster file refused before anything starts, and games played with a
// roster file.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e.h"

namespace zkp::testing {
namespace {

std::string golden(const std::string& name) {
  return readFile(std::string(ZKP_GOLDEN_DIR) + "/" + name);
}

// The game's own roster as `zkp roster show` prints it.
std::string builtInRosterFile() {
  const RunResult shown = runZkp({"roster", "show"});
  EXPECT_EQ(shown.status, 0) << shown.err;
  return shown.out;
}

// The entry lines of `roster` with the line of entry `entry` replaced.
std::string withEntry(const std::string& roster, int entry, const std::string& line) {
  std::string out;
  int n = 0;
  std::size_t pos = 0;
  while (pos < roster.size()) {
    const std::size_t end = roster.find('\n', pos);
    const std::string row = roster.substr(pos, end - pos);
    pos = end + 1;
    if (!row.empty() && row[0] != '#') ++n;
    out += (n == entry && !row.empty() && row[0] != '#' ? line : row) + "\n";
  }
  return out;
}

TEST(RosterCommandTest, ShowPrintsARosterThatCheckFindsGood) {
  const std::string dir = makeTempDir();
  const std::string shown = builtInRosterFile();
  EXPECT_NE(shown.find("\n5 Brick Lowe\n4 KVX\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\n5 Rex Danforth\n4 Espectro\n"), std::string::npos) << shown;
  writeFile(dir + "/own.roster", shown);
  const RunResult checked = runZkp({"roster", "check", "own.roster"}, "", dir);
  EXPECT_EQ(checked.status, 0) << checked.err;
  EXPECT_EQ(checked.out,
            "own.roster: a good roster of 25 wrestlers; Rex Danforth starts as champion\n");
  EXPECT_EQ(checked.err, "");
  const RunResult piped = runZkp({"roster", "check", "-"}, withEntry(shown, 24, "3 Zé Ninguém"));
  EXPECT_EQ(piped.out, "-: a good roster of 25 wrestlers; Zé Ninguém starts as champion\n");
}

// Each bad file gives one line naming the file, the line and what is
// wrong, status 2, for a check and for a game alike; the game starts
// nothing and writes nothing (no card file, no journal, no frames).
TEST(RosterCommandTest, ABadRosterFileIsRefusedWithOneLineAndNothingStarts) {
  const std::string dir = makeTempDir();
  const std::string good = builtInRosterFile();
  const struct {
    const char* name;
    std::string bytes;
    std::string line;  // the error line, after "zkp: "
  } cases[] = {
      {"short.roster", good.substr(0, good.find("4 Espectro")),
       "short.roster:34: the roster ends after 24 wrestlers; it needs 25"},
      {"long.roster", good + "2 Extra\n", "long.roster:36: a wrestler too many: a roster has 25"},
      {"stars.roster", withEntry(good, 3, "9 Dane Voss"),
       "stars.roster:12: the star value 9 is not 1 to 5"},
      {"twice.roster", withEntry(good, 5, "4 KVX"),
       "twice.roster:14: 'KVX' is already the name of entry 2"},
      {"wide.roster", withEntry(good, 6, "5 Night 雀"),
       "wide.roster:15: the name 'Night 雀' holds U+96C0, a character that does not take one cell"},
      {"name.roster", withEntry(good, 7, "5 Marco Sledd The Great"),
       "name.roster:16: the name 'Marco Sledd The Great' is 21 characters long; at most 16 fit the "
       "screens"},
      {"bytes.roster", withEntry(good, 8, "5 Sgt \xFFRampart"),
       "bytes.roster:17: the line is not valid UTF-8"},
      {"missing.roster", "", "cannot read roster file 'missing.roster': No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.bytes.empty()) writeFile(dir + "/" + c.name, c.bytes);
    const std::vector<std::string> before = filesIn(dir);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"roster", "check", c.name},
          std::vector<std::string>{"--roster", c.name, "--script", "-", "--journal", "new.zkj",
                                   "--frames", "frames"}}) {
      const RunResult r = runZkp(args, "Ace\n\n", dir);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "zkp: " + c.line + "\n");
      EXPECT_EQ(filesIn(dir), before);
    }
  }
}

// The game's own roster written out and read back is the same game, frame
// for frame and byte for byte of the card.
TEST(RosterGameTest, TheBuiltInRosterReadBackPlaysTheGoldenGames) {
  const std::string dir = makeTempDir();
  writeFile(dir + "/own.roster", builtInRosterFile());
  const struct {
    std::string keys;
    const char* frames;
  } games[] = {
      {"Ace\n\n", "welcome_to_hub.frames"},
      {"Ace\n\n3\n<Up>5\n", "champion.frames"},
      {readFile(std::string(ZKP_GOLDEN_DIR) + "/quick_show.keys"), "quick_show.frames"},
  };
  for (const auto& g : games) {
    SCOPED_TRACE(g.frames);
    const RunResult r = runZkp(
        {"--roster", "own.roster", "--script", "-", "--frames", "-", "--clock", "12:00:00.00+7"},
        g.keys, dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, golden(g.frames));
  }
  EXPECT_EQ(readFile(dir + "/Show.html"), golden("quick_show.card"));
}

// A roster of names of the longest length, not all ASCII: the roster
// screen keeps its second column in column 20 and its 21 lines, and the
// first champion is entry 24.
std::string longNamesRoster() {
  std::string text = "# sixteen characters each\n";
  for (int n = 1; n <= 25; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "Wrestler Númer%02d", n);  // 16 characters
    text += std::to_string(n == 2 ? 1 : 5) + " " + name + "\n";
  }
  return text;
}

TEST(RosterGameTest, TheLongestNamesKeepTheRosterScreensColumns) {
  const std::string dir = makeTempDir();
  writeFile(dir + "/long.roster", longNamesRoster());
  const RunResult r = runZkp(
      {"--roster", "long.roster", "--script", "-", "--frames", "-", "--clock", "12:00:00.00+7"},
      "Ace\n\n3\n<Up>1\n", dir);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> frames = splitFrames(r.out);
  ASSERT_GE(frames.size(), 4u);
  EXPECT_NE(frames[3].find("The world Champion is....\nWrestler Númer24\n"), std::string::npos)
      << frames[3];
  const std::string& roster = frames.back();
  const std::string gap(3, ' ');
  for (const auto& [left, right] : {std::pair{1, 23}, {2, 24}, {3, 25}, {4, 13}}) {
    char row[64];
    std::snprintf(row, sizeof row, "Wrestler Númer%02d%sWrestler Númer%02d\n", left, gap.c_str(),
                  right);
    EXPECT_NE(roster.find(row), std::string::npos) << row << "\n" << roster;
  }
  EXPECT_NE(roster.find("Wrestler Númer22\nMatch 1 Wrestler 1/team 1?"), std::string::npos)
      << roster;
}

// A roster whose entries 1 and 2 are "A" and "B", the short game's first
// match, and whose first champion is no name of the game's own.
std::string ownRoster() {
  return withEntry(withEntry(withEntry(builtInRosterFile(), 1, "5 A"), 2, "4 B"), 24,
                   "3 Zé Campeão");
}

// Plain mode plays the roster too: its first champion, its roster screen.
TEST(RosterGameTest, PlainModePlaysTheRoster) {
  const std::string dir = makeTempDir();
  writeFile(dir + "/own.roster", ownRoster());
  const RunResult r = runZkp({"--plain", "--roster", "own.roster"}, "Ace\n\n3\n\n1\n", dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("The world Champion is....\nZé Campeão\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nA                  Moose Kilbride\nB                  Zé Campeão\n"),
            std::string::npos)
      << r.out;
}

// The journal keeps the roster: a replay, a resumed run and the almanac
// play the same game, and a damaged roster line is refused by its line.
TEST(RosterGameTest, AJournalKeepsItsRosterForTheReplayTheResumeAndTheAlmanac) {
  const std::string dir = makeTempDir();
  writeFile(dir + "/own.roster", ownRoster());
  writeFile(dir + "/game.keys", shortGameKeys());
  const RunResult played = runZkp({"--roster", "own.roster", "--script", "game.keys", "--frames",
                                   "frames", "--clock", "12:00:00.00+7", "--journal", "game.zkj"},
                                  "", dir);
  ASSERT_EQ(played.status, 0) << played.err;
  const std::vector<std::string> frames = splitFrames(readFile(dir + "/frames"));
  const std::string card = readFile(dir + "/Show.html");
  const std::string journal = readFile(dir + "/game.zkj");
  const std::vector<std::string> lines = splitLines(journal);
  ASSERT_GT(lines.size(), 40u);
  EXPECT_EQ(lines[1], "roster 5 A");
  EXPECT_EQ(lines[24], "roster 3 Zé Campeão");
  EXPECT_TRUE(lines[26].starts_with("session ")) << lines[26];
  EXPECT_NE(readFile(dir + "/frames").find("Match 6 Wrestler 1/team 1? Zé Campeão\n"),
            std::string::npos);

  const RunResult replay = runZkp({"--replay", "game.zkj", "--frames", "-"}, "", dir);
  EXPECT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(splitFrames(replay.out), frames);

  // Cut inside the show (a key line, so that the wait under way is shown
  // again) and resumed with the rest of the keys: the uncut run.
  std::size_t cut = 60;
  while (!lines[cut].starts_with("key ")) ++cut;
  std::string head;
  std::string rest;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i < cut) head += lines[i] + "\n";
    if (i >= cut && lines[i].starts_with("key ")) rest += lines[i].substr(lines[i].rfind(' ') + 1);
  }
  writeFile(dir + "/cut.zkj", head);
  writeFile(dir + "/rest.keys", rest);
  std::filesystem::remove(dir + "/Show.html");
  const RunResult before = runZkp({"--replay", "cut.zkj", "--frames", "-"}, "", dir);
  ASSERT_EQ(before.status, 0) << before.err;
  const std::size_t shown = splitFrames(before.out).size() - 1;  // its end frame aside
  const RunResult resumed =
      runZkp({"--resume", "cut.zkj", "--script", "rest.keys", "--frames", "-"}, "", dir);
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_EQ(splitFrames(resumed.out),
            std::vector<std::string>(frames.begin() + static_cast<std::ptrdiff_t>(shown - 1),
                                     frames.end()));
  EXPECT_EQ(readFile(dir + "/Show.html"), card);

  // A cast of the replay shows the roster's champion as the game did.
  const RunResult cast = runZkp({"--replay", "game.zkj", "--cast", "-"}, "", dir);
  EXPECT_EQ(cast.status, 0) << cast.err;
  EXPECT_NE(cast.out.find("Match 6 Wrestler 1/team 1? Zé Campeão"), std::string::npos);

  const RunResult almanac = runZkp({"almanac", "game.zkj"}, "", dir);
  EXPECT_EQ(almanac.status, 0) << almanac.err;
  EXPECT_NE(almanac.out.find("Zé Campeão"), std::string::npos) << almanac.out;

  std::string damaged = journal;
  damaged.replace(damaged.find("roster 4 B\n"), 10, "roster 4 A");
  writeFile(dir + "/damaged.zkj", damaged);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--replay", "damaged.zkj"},
        std::vector<std::string>{"--resume", "damaged.zkj", "--script", "rest.keys"},
        std::vector<std::string>{"almanac", "damaged.zkj"}}) {
    const RunResult r = runZkp(args, "", dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "zkp: damaged.zkj:3: a roster line that cannot be read: 'A' is already the name of "
              "entry 1\n");
  }
  EXPECT_EQ(readFile(dir + "/damaged.zkj"), damaged);
}

}  // namespace
}  // namespace zkp::testing
