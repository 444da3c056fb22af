// The real binary in script mode: the command line, key scripts, frames,
// and golden frames of the first screens.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/e2e.h"

namespace zkp::testing {
namespace {

std::string golden(const std::string& name) {
  return readFile(std::string(ZKP_GOLDEN_DIR) + "/" + name);
}

struct ScriptRun {
  RunResult result;
  std::vector<std::string> frames;
};

// Runs a key script (given as stdin) with frames to stdout and the noon
// clock, in a fresh directory.
ScriptRun play(const std::string& script, const std::string& clock = "12:00:00.00") {
  const std::string dir = makeTempDir();
  ScriptRun run;
  run.result = runZkp({"--script", "-", "--frames", "-", "--clock", clock}, script, dir);
  run.frames = splitFrames(run.result.out);
  return run;
}

TEST(CommandLineTest, BadCommandLinesGiveOneLineAndStatus2) {
  const std::string dir = makeTempDir();
  writeFile(dir + "/bad.keys", "abc<Nope>");
  writeFile(dir + "/open.keys", "abc<Enter");
  writeFile(dir + "/latin1.keys", "Jos\xE9\n");
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"--clock", "25:00:00.00"},
      {"--clock", "12:00:00"},
      {"--clock", "12:00:00.00+x"},
      {"--script"},
      {"--script", dir + "/missing.keys"},
      {"--script", dir},  // a directory cannot be read as a script
      {"--script", dir + "/bad.keys"},
      {"--script", dir + "/open.keys"},
      {"--script", dir + "/latin1.keys"},
      {"--frames", dir + "/no/such/dir/frames"},
      {"stray"},
      {"--pace", "0.01"},
      {"--pace", "fast"},
      {"--pace", "1", "--script", dir + "/bad.keys"},
      {"--pace", "1", "--replay", dir + "/missing.zkj"},
      {"almanac", dir + "/missing.zkj", "--pace", "1"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.back());
    const RunResult r = runZkp(args, "", dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // one line
  }
}

TEST(CommandLineTest, HelpAndVersionPrintAndExitZero) {
  const RunResult help = runZkp({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--script"), std::string::npos);
  EXPECT_NE(help.out.find("--clock"), std::string::npos);
  const RunResult shortHelp = runZkp({"-h"});
  EXPECT_EQ(shortHelp.status, 0);
  EXPECT_EQ(shortHelp.out, help.out);
  EXPECT_EQ(shortHelp.err, "");
  const RunResult version = runZkp({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "zkp " ZKP_VERSION "\n");
}

TEST(CommandLineTest, NoTerminalAndNoScriptIsRefused) {
  const RunResult r = runZkp({});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("terminal"), std::string::npos) << r.err;
}

// Refused before anything is written: no journal is made and no frames or
// cast file is emptied.
TEST(CommandLineTest, ARunRefusedForWantOfATerminalLeavesTheFilesAsTheyWere) {
  const std::vector<std::vector<std::string>> cases = {
      {"--journal", "new.zkj"},
      {"--frames", "kept"},
      {"--cast", "kept"},
      {"--journal", "new.zkj", "--frames", "kept", "--cast", "kept.cast"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const std::string dir = makeTempDir();
    writeFile(dir + "/kept", "a file of the user's\n");
    const RunResult r = runZkp(args, "", dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "zkp: standard input is not a terminal; the game needs a terminal, or --script "
              "FILE, or --plain to play in plain lines\n");
    EXPECT_EQ(readFile(dir + "/kept"), "a file of the user's\n");
    struct stat st {};
    EXPECT_NE(stat((dir + "/new.zkj").c_str(), &st), 0);
    EXPECT_NE(stat((dir + "/kept.cast").c_str(), &st), 0);
  }
}

// With no terminal to play in and a fault in the command line's files as
// well, the line names the files' fault: that is what the player must mend
// first, wherever they play.
TEST(CommandLineTest, AFaultOfTheFilesIsNamedBeforeAMissingTerminal) {
  const std::string dir = makeTempDir();
  writeFile(dir + "/old.zkj", "zkp-journal 1 clock local\n");
  writeFile(dir + "/kept", "a file of the user's\n");
  ASSERT_EQ(::mkdir((dir + "/folder").c_str(), 0777), 0);
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--journal", "old.zkj"},
       "zkp: the journal 'old.zkj' exists already; to go on with its game, use --resume "
       "'old.zkj'"},
      {{"--journal", "no/such/new.zkj"},
       "zkp: cannot create the journal 'no/such/new.zkj': No such file or directory"},
      {{"--journal", "kept/new.zkj"},
       "zkp: cannot create the journal 'kept/new.zkj': Not a directory"},
      {{"--frames", "no/such/frames"},
       "zkp: cannot write frames to 'no/such/frames': No such file or directory"},
      {{"--cast", "folder"}, "zkp: cannot write the cast to 'folder': Is a directory"},
      {{"--frames", "kept", "--journal", "old.zkj"},
       "zkp: the journal 'old.zkj' exists already; to go on with its game, use --resume "
       "'old.zkj'"},
      {{"--resume", "missing.zkj"},
       "zkp: missing.zkj: cannot read the journal: No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const RunResult r = runZkp(c.args, "", dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err + "\n");
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(readFile(dir + "/kept"), "a file of the user's\n");
  EXPECT_EQ(readFile(dir + "/old.zkj"), "zkp-journal 1 clock local\n");
}

// Where standard output is not the game's terminal, frames and a cast may
// go there.
TEST(CommandLineTest, FramesAndCastGoToStandardOutputWhereNoTerminalIsPlayed) {
  const std::string dir = makeTempDir();
  writeFile(dir + "/game.keys", "Ace\n\n5\n");
  ASSERT_EQ(runZkp({"--script", "game.keys", "--journal", "game.zkj"}, "", dir).status, 0);
  const std::vector<std::vector<std::string>> cases = {
      {"--script", "game.keys", "--cast", "-"},
      {"--replay", "game.zkj", "--cast", "-"},
      {"--script", "game.keys", "--frames", "-"},
      {"--replay", "game.zkj", "--frames", "-"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0] + " " + args[2]);
    const RunResult r = runZkp(args, "", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with(args[2] == "--cast" ? "{\"version\": 2" : "=== frame 1 "))
        << r.out.substr(0, 80);
  }
}

TEST(ScriptModeTest, WelcomeToHubFrames) {
  const ScriptRun run = play("Ace\n\n");
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(run.result.err, "");
  EXPECT_EQ(run.result.out, golden("welcome_to_hub.frames"));
}

TEST(ScriptModeTest, ReaskedAndEditedAnswers) {
  // A name typed, edited (Left, Ins, a letter, Home, Del, End), then a hub
  // answer refused twice before it is read.
  const ScriptRun run = play(
      "Aec<Left><Left><Ins>c<Home><Del>B<End>!"
      "\n\n5x\n99999999999999999999999999999999999999999\n5\n");
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(run.result.out, golden("reasked_answer.frames"));
}

TEST(ScriptModeTest, ChampionScreenTakesOneArrowKey) {
  const ScriptRun run = play("Ace\n\n3\n<Up>5\n");
  EXPECT_EQ(run.result.out, golden("champion.frames"));
}

// From the welcome to the exit with match text off: one whole show of
// quick results, its card file, the title moved by match 6. The Debian
// package's autopkgtest (debian/tests/quick-show) plays the installed
// binary on the same files.
TEST(ScriptModeTest, AWholeShowOfQuickResults) {
  const std::string dir = makeTempDir();
  const std::string keys = std::string(ZKP_GOLDEN_DIR) + "/quick_show.keys";
  const RunResult r =
      runZkp({"--script", keys, "--frames", "-", "--clock", "12:00:00.00+7"}, "", dir);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, golden("quick_show.frames"));
  EXPECT_EQ(readFile(dir + "/Show.html"), golden("quick_show.card"));
}

TEST(ScriptModeTest, BankruptcyAfterCampaignsStartsANewGame) {
  // 41 prime-time campaigns of 1000000 take the 40000000 below 0.
  std::string script = "Ace\n\n";
  for (int i = 0; i < 41; ++i) script += "2\n1\n3\nk";
  script += "k";  // the key wait of the bankruptcy screen
  const ScriptRun run = play(script);
  ASSERT_GE(run.frames.size(), 3u);
  const std::string& broke = run.frames[run.frames.size() - 3];
  EXPECT_EQ(broke, "=== frame " + std::to_string(run.frames.size() - 2) +
                       " key 2,1\nZKP is now bankrupt, you're fired!\n" + std::string(24, '\n'));
  // The next key starts a new game.
  const std::string& next = run.frames[run.frames.size() - 2];
  EXPECT_EQ(next.substr(next.find('\n') + 1, 24), "Welcome to ZKP Pronoter\n");
}

TEST(ScriptModeTest, AnswerBeingEditedShowsItsCursor) {
  // The run ends while the name is edited: the end frame shows the answer
  // and the cursor on the character it stands on.
  const ScriptRun run = play("Rex Danforth<C-Left><Left><Ins>X");
  ASSERT_EQ(run.frames.size(), 2u);
  EXPECT_EQ(run.frames[1],
            "=== frame 2 end 2,24\n"
            "Welcome to ZKP Pronoter\n"
            "What is your name? RexX Danforth\n" +
                std::string(23, '\n'));
}

// Words are runs of letters and digits in every script: punctuation and
// spaces beyond ASCII end a word, letters beyond U+1FFF are part of one.
TEST(ScriptModeTest, WordMovesStopAtLettersAndDigitsOnly) {
  struct WordCase {
    const char* keys;
    const char* name;  // the name as the end frame shows it
  };
  const WordCase cases[] = {
      {"a\u1362b<C-Left><Ins>X", "a\u1362Xb"},         // Ethiopic full stop
      {"a\u1680b<Home><C-Right><Ins>X", "a\u1680Xb"},  // Ogham space mark
      {"a\u2c60b<C-Left><Ins>X", "Xa\u2c60b"},         // Latin capital L with double bar
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.keys);
    const ScriptRun run = play(c.keys);
    ASSERT_EQ(run.frames.size(), 2u);
    EXPECT_NE(run.frames[1].find(std::string("\nWhat is your name? ") + c.name + "\n"),
              std::string::npos)
        << run.frames[1];
  }
}

TEST(ScriptModeTest, EndOfScriptEndsCleanlyWithTheEndFrame) {
  const ScriptRun run = play("Ace");
  EXPECT_EQ(run.result.status, 0);
  ASSERT_EQ(run.frames.size(), 2u);
  EXPECT_EQ(run.frames[0].substr(0, run.frames[0].find('\n')), "=== frame 1 answer 2,20");
  EXPECT_EQ(run.frames[1].substr(0, run.frames[1].find('\n')), "=== frame 2 end 2,23");
  EXPECT_NE(run.frames[1].find("What is your name? Ace\n"), std::string::npos);
}

TEST(ScriptModeTest, BreakEndsWithTheClosingKeyWait) {
  const ScriptRun run = play("Ace<C-C>x");
  EXPECT_EQ(run.result.status, 0);
  ASSERT_EQ(run.frames.size(), 3u);
  EXPECT_EQ(run.frames[1],
            "=== frame 2 key 3,32\n"
            "Welcome to ZKP Pronoter\n"
            "What is your name? Ace*Break*\n"
            "Hit any key to return to system\n" +
                std::string(22, '\n'));
  EXPECT_EQ(run.frames[2].substr(0, run.frames[2].find('\n')), "=== frame 3 end 4,1");
}

TEST(ScriptModeTest, FramesGoToAFileAndTheClockSteps) {
  const std::string dir = makeTempDir();
  writeFile(dir + "/game.keys", "Ace\r\n\r\n5\r\n");
  const RunResult r = runZkp(
      {"--script", dir + "/game.keys", "--frames=" + dir + "/out", "--clock", "23:59:59.99+1"}, "",
      dir);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  const auto frames = splitFrames(readFile(dir + "/out"));
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_NE(frames[3].find("Thanks for playing, plese visit"), std::string::npos);
}

}  // namespace
}  // namespace zkp::testing
