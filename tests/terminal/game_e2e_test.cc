// The game in a terminal emulator under each TERM: what the player sees
// after typing, editing, a key wait, a resize and the end of the program.

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/terminal/e2e_support.h"

namespace zkp::testing {
namespace {

const std::vector<std::string> kHub = {
    "ZKP Promoter version 1.1",
    "January  2000",
    "Popularity =  3",
    "QVR Popularity =  5",
    "1. Run new card",
    "2. ZKP Business",
    "3. Champions",
    "4. Options",
    "5. Exit game",
    "What do you want to go to?",
};

class GameTest : public ::testing::TestWithParam<TermCase> {
 protected:
  // Starts the game and takes it to the hub, the promoter named Al.
  void toHub(PtySession& game) {
    ASSERT_TRUE(game.waitForRow(2, "What is your name?")) << game.dump();
    game.type("Al\r");
    ASSERT_TRUE(game.waitForText("Press Return to continue?")) << game.dump();
    game.type("\r");
    ASSERT_TRUE(game.waitForRow(10, kHub[9])) << game.dump();
  }

  TempDir dir_;
};

TEST_P(GameTest, WelcomeThenTheHub) {
  PtySession game(gameIn(dir_, GetParam()));
  ASSERT_TRUE(game.waitForRow(2, "What is your name?")) << game.dump();
  EXPECT_EQ(game.row(1), "Welcome to ZKP Pronoter");
  EXPECT_EQ(game.cursorRow(), 2);
  EXPECT_EQ(game.cursorCol(), 20);
  toHub(game);
  EXPECT_TRUE(waitForScreen(game, kHub, 10, 28)) << game.dump();
  EXPECT_EQ(game.altScreen(), GetParam().altScreen);
}

TEST_P(GameTest, NameTypedAndEditedWithTheEditingKeys) {
  const TermCase& t = GetParam();
  PtySession game(gameIn(dir_, t));
  ASSERT_TRUE(game.waitForRow(2, "What is your name?")) << game.dump();
  game.type("Bob");
  ASSERT_TRUE(game.waitForRow(2, "What is your name? Bob")) << game.dump();
  game.type("\033");  // Esc alone: the whole answer goes
  ASSERT_TRUE(game.waitForRow(2, "What is your name?")) << game.dump();
  // "Jxon Smitth"; Left and Backspace take the second t; Ctrl+Left goes to
  // "Smith", where Ins and "Q " insert; Home, "D" and "ö" overwrite "Jx";
  // Del takes the o; End, "z" and Ctrl+H add a z and take it again.
  game.type("Jxon Smitth");
  game.type(t.left);
  game.type("\177");
  game.type(t.ctrlLeft);
  game.type(t.ins);
  game.type("Q ");
  game.type(t.home);
  game.type("Dö");
  game.type(t.del);
  game.type(t.end);
  game.type("z\010");
  // The same text stands there after the Del, with the cursor on the ö.
  ASSERT_TRUE(game.waitFor([&] {
    return game.row(2) == "What is your name? Dön Q Smith" && game.cursorCol() == 31;
  })) << game.dump();
  EXPECT_EQ(game.bells(), 0);
  game.type(t.up);  // refused with the bell
  ASSERT_TRUE(game.waitFor([&] { return game.bells() == 1; })) << game.dump();
  game.type("\r");
  // The same keys in script mode give the same screen, at the next prompt.
  const std::vector<Frame> frames = scriptFrames(
      dir_, "Bob<Esc>Jxon Smitth<Left><BS><C-Left><Ins>Q <Home>Dö<Del><End>z<C-H><Up>\n");
  ASSERT_GE(frames.size(), 2u);
  const Frame& atContinue = frames[frames.size() - 2];
  ASSERT_EQ(atContinue.rows[2], "Welcome to Zenith Kombat Pro Dön Q Smith!");
  EXPECT_TRUE(waitForScreen(game, atContinue.rows, atContinue.row, atContinue.col)) << game.dump();
}

TEST_P(GameTest, OneArrowKeySatisfiesAKeyWait) {
  PtySession game(gameIn(dir_, GetParam()));
  toHub(game);
  game.type("3\r");
  ASSERT_TRUE(game.waitForRow(1, "The world Champion is....")) << game.dump();
  game.type(GetParam().left);
  // Had the arrow been several keys, the rest would stand in the answer.
  game.type("9");
  ASSERT_TRUE(game.waitForRow(10, "What do you want to go to? 9")) << game.dump();
  EXPECT_EQ(game.row(1), kHub[0]);
}

TEST_P(GameTest, SmallTerminalShowsANoticeAndKeepsTheKeys) {
  PtySession game(gameIn(dir_, GetParam()));
  toHub(game);
  game.resize(20, 60);
  ASSERT_TRUE(game.waitForText("ZKP needs a terminal of at least 80x24; this one is 60x20."))
      << game.dump();
  game.type("3\r");  // kept until the game can be seen again
  game.resize(24, 79);
  ASSERT_TRUE(game.waitForText("this one is 79x24.")) << game.dump();
  game.resize(24, 80);
  ASSERT_TRUE(game.waitForRow(1, "The world Champion is....")) << game.dump();
  game.type("x");
  ASSERT_TRUE(game.waitForRow(10, kHub[9])) << game.dump();
  // A larger terminal has the game at its top-left and nothing else.
  game.resize(30, 100);
  game.type("7");
  std::vector<std::string> expected = kHub;
  expected[9] += " 7";
  EXPECT_TRUE(waitForScreen(game, expected, 10, 29)) << game.dump();
}

// A resize that comes the moment the game has drawn, before it waits for
// the next key, is drawn without a key: each is sent as soon as the drawing
// of the one before is seen, so that some of them land between the game's
// check for a resize and its wait.
TEST_P(GameTest, ResizesRightAsItDrawsAreEachDrawn) {
  PtySession game(gameIn(dir_, GetParam()));
  ASSERT_TRUE(game.waitForRow(2, "What is your name?")) << game.dump();
  game.type("Al");
  const std::vector<std::string> drawn = {"Welcome to ZKP Pronoter", "What is your name? Al"};
  ASSERT_TRUE(waitForScreen(game, drawn, 2, 22)) << game.dump();
  for (int round = 1; round <= 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    game.resize(20, 60);
    ASSERT_TRUE(
        waitForScreen(game, {"ZKP needs a terminal of at least 80x24; this one is 60x20."}, 1, 59))
        << game.dump();
    game.resize(24, 80);
    ASSERT_TRUE(waitForScreen(game, drawn, 2, 22)) << game.dump();
  }
}

TEST_P(GameTest, FarewellStaysOnTheScreenWithThePromptBelow) {
  PtySession game(gameIn(dir_, GetParam()));
  toHub(game);
  game.type("5\r");
  const int status = game.waitExit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::vector<Frame> frames = scriptFrames(dir_, "Al\n\n5\n");
  ASSERT_FALSE(frames.empty());
  const Frame& last = frames.back();
  ASSERT_EQ(last.reason, FrameReason::End);
  ASSERT_EQ(last.rows[10].substr(0, 32), "Thanks for playing, plese visit ");
  EXPECT_EQ(gameRows(game), shownRows(last)) << game.dump();
  EXPECT_FALSE(game.altScreen());
  EXPECT_TRUE(game.cursorVisible());
  EXPECT_EQ(game.cursorRow(), 12);  // below the farewell, for the prompt
  EXPECT_EQ(game.cursorCol(), 1);
}

TEST_P(GameTest, CursorPastTheRightEdgeShowsInColumn80) {
  PtySession game(gameIn(dir_, GetParam()));
  ASSERT_TRUE(game.waitForRow(2, "What is your name?")) << game.dump();
  // The prompt takes 19 columns: 61 characters fill the row, and the
  // console's cursor stands in column 81.
  const std::string name(61, 'n');
  game.type(name);
  ASSERT_TRUE(waitForScreen(game, {"Welcome to ZKP Pronoter", "What is your name? " + name}, 2, 80))
      << game.dump();
  game.type("m");
  ASSERT_TRUE(
      waitForScreen(game, {"Welcome to ZKP Pronoter", "What is your name? " + name, "m"}, 3, 2))
      << game.dump();
}

// A roster file in the terminal: its first champion on the champion
// screen, its names on the booking's roster screen, the second column
// where it always stands.
TEST(RosterInTheTerminal, TheGameIsBookedFromTheFile) {
  TempDir dir;
  std::string roster = "# a league of its own\n";
  for (int n = 1; n <= 25; ++n) {
    roster += n == 24 ? "5 Viejo Campeón\n" : "3 Luchador " + std::to_string(n) + "\n";
  }
  std::ofstream(dir.path() + "/own.roster") << roster;
  PtyOptions options = gameIn(dir, kTermCases[0]);
  options.argv.insert(options.argv.end(), {"--roster", "own.roster"});
  PtySession game(options);
  ASSERT_TRUE(game.waitForRow(2, "What is your name?")) << game.dump();
  game.type("Al\r");
  ASSERT_TRUE(game.waitForText("Press Return to continue?")) << game.dump();
  game.type("\r");
  ASSERT_TRUE(game.waitForRow(10, "What do you want to go to?")) << game.dump();
  game.type("3\r");
  ASSERT_TRUE(game.waitForText("Viejo Campeón")) << game.dump();
  game.type(" ");
  ASSERT_TRUE(game.waitForRow(10, "What do you want to go to?")) << game.dump();
  game.type("1\r");
  ASSERT_TRUE(game.waitForRow(22, "Match 1 Wrestler 1/team 1?")) << game.dump();
  EXPECT_EQ(game.row(1), "Luchador 1         Luchador 23");
  EXPECT_EQ(game.row(2), "Luchador 2         Viejo Campeón");
  EXPECT_EQ(game.row(4), "Luchador 4         Luchador 13");
  EXPECT_EQ(game.row(21), "Luchador 22");
}

INSTANTIATE_TEST_SUITE_P(Terms, GameTest, ::testing::ValuesIn(kTermCases), termCaseName);

// Without a terminal the game cannot start: one line says why, status 2.
TEST(TerminalRefusalTest, StandardInputThatIsNoTerminal) {
  TempDir dir;
  const std::string command = std::string("'") + zkpBinary() + "' </dev/null >'" + dir.file("out") +
                              "' 2>'" + dir.file("err") + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(dir.read("err"),
            "zkp: standard input is not a terminal; the game needs a terminal, or --script FILE, "
            "or --plain to play in plain lines\n");
  EXPECT_EQ(dir.read("out"), "");
}

// A terminal type that terminfo does not know, or one that cannot move the
// cursor, would draw garbage: refused, with plain mode suggested.
TEST(TerminalRefusalTest, UnknownOrDumbTerminalType) {
  const std::pair<const char*, const char*> cases[] = {
      {"no-such-terminal", "is not known here"},
      {"dumb", "cannot move the cursor"},
  };
  for (const auto& [term, why] : cases) {
    SCOPED_TRACE(term);
    TempDir dir;
    // curses leaks a little when it refuses a terminal type; the leak check
    // of a sanitizer build would change the status.
    PtySession game(PtyOptions{{"/bin/bash", "-c",
                                std::string("echo old > frames; stty -g > before; ") + zkpBinary() +
                                    " --journal new.zkj --frames frames 2> err; echo $? > status; "
                                    "stty -g > after"},
                               term,
                               dir.path(),
                               {"ASAN_OPTIONS=detect_leaks=0"}});
    ASSERT_EQ(game.waitExit(), 0) << game.dump();
    EXPECT_EQ(dir.read("status"), "2\n");
    EXPECT_EQ(dir.read("err"), std::string("zkp: the terminal type '") + term + "' (TERM) " + why +
                                   "; try --plain to play in plain lines\n");
    EXPECT_EQ(dir.read("after"), dir.read("before"));
    // Refused before any file was made or emptied.
    EXPECT_EQ(dir.read("frames"), "old\n");
    EXPECT_FALSE(std::ifstream(dir.file("new.zkj")).good());
  }
}

// Standard output is the game's screen: frames or a cast there would be
// written over the game.
TEST(TerminalRefusalTest, FramesOrCastOntoTheGamesScreen) {
  TempDir dir;
  std::ofstream(dir.file("game.zkj")) << "zkp-journal 1 clock local\n";
  const std::vector<std::vector<std::string>> cases = {
      {"--frames", "-"},
      {"--cast", "-"},
      {"--replay", "game.zkj", "--frames", "-"},
      {"--replay", "game.zkj", "--cast", "-"},
      {"--journal", "new.zkj", "--cast", "-"},
  };
  for (const auto& args : cases) {
    const std::string& option = args[args.size() - 2];
    SCOPED_TRACE(args[0] + " " + option);
    std::vector<std::string> argv{zkpBinary()};
    argv.insert(argv.end(), args.begin(), args.end());
    PtySession game(PtyOptions{argv, "xterm-256color", dir.path(), {"LANG=C.UTF-8"}});
    const int status = game.waitExit();
    ASSERT_TRUE(WIFEXITED(status)) << game.dump();
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(game.row(1),
              "zkp: " + option + " - would write onto the game's screen; give it a file instead");
    EXPECT_EQ(game.row(2), "");
    EXPECT_FALSE(std::ifstream(dir.file("new.zkj")).good());
  }
}

}  // namespace
}  // namespace zkp::testing
