// The terminal given back on every way out of the game, under each TERM:
// the same settings as before (stty -g), the cursor visible, no mode left
// on, and a stopped game drawn again when it is continued.

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/terminal/e2e_support.h"

namespace zkp::testing {
namespace {

void expectRestored(PtySession& shell, const TempDir& dir) {
  EXPECT_FALSE(shell.altScreen()) << shell.dump();
  EXPECT_TRUE(shell.cursorVisible());
  // Application cursor mode off: Up sends what a shell expects.
  EXPECT_EQ(shell.bytesFor(VTERM_KEY_UP), "\033[A");
  EXPECT_FALSE(dir.read("before").empty());
  EXPECT_EQ(dir.read("after"), dir.read("before"));
}

void typeName(PtySession& shell) {
  ASSERT_TRUE(shell.waitForRow(2, "What is your name?")) << shell.dump();
  shell.type("Al");
  ASSERT_TRUE(shell.waitForRow(2, "What is your name? Al")) << shell.dump();
}

class RestoreTest : public ::testing::TestWithParam<TermCase> {};

TEST_P(RestoreTest, NormalEnd) {
  TempDir dir;
  PtySession shell(gameInShell(dir, GetParam()));
  typeName(shell);
  shell.type("\r\r5\r");
  ASSERT_EQ(shell.waitExit(), 0) << shell.dump();
  EXPECT_EQ(dir.read("status"), "0\n");
  expectRestored(shell, dir);
}

TEST_P(RestoreTest, BreakWhileTypingTheName) {
  TempDir dir;
  PtySession shell(gameInShell(dir, GetParam()));
  typeName(shell);
  shell.type("\003");  // Ctrl+C is a key, not a signal
  ASSERT_TRUE(shell.waitForRow(3, "Hit any key to return to system")) << shell.dump();
  EXPECT_EQ(shell.row(2), "What is your name? Al*Break*");
  shell.type("x");
  ASSERT_EQ(shell.waitExit(), 0) << shell.dump();
  EXPECT_EQ(dir.read("status"), "0\n");
  expectRestored(shell, dir);
  // The last screen stays, the prompt's place below it.
  EXPECT_EQ(shell.row(1), "Welcome to ZKP Pronoter");
  EXPECT_EQ(shell.row(2), "What is your name? Al*Break*");
  EXPECT_EQ(shell.row(3), "Hit any key to return to system");
  EXPECT_EQ(shell.cursorRow(), 4);
  EXPECT_EQ(shell.cursorCol(), 1);
}

// The game killed by `sig` while it asks for the name: the terminal given
// back, and the shell sees the signal in the exit status.
void expectEndBySignal(const TermCase& t, int sig) {
  SCOPED_TRACE(strsignal(sig));
  TempDir dir;
  PtySession shell(gameInShell(dir, t));
  typeName(shell);
  ASSERT_EQ(kill(std::stoi(dir.read("pid")), sig), 0);
  ASSERT_EQ(shell.waitExit(), 0) << shell.dump();
  EXPECT_EQ(dir.read("status"), std::to_string(128 + sig) + "\n");
  expectRestored(shell, dir);
}

TEST_P(RestoreTest, SignalsRestoreThenEndTheProcessAsTheySay) {
  for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGSEGV, SIGABRT})
    expectEndBySignal(GetParam(), sig);
}

// The other signals whose default action ends the process (SIGPIPE and
// SIGXFSZ are not among them: the program ignores both). What the terminal
// type changes is the same for all of them.
TEST(EndingSignals, EachRestoresThenEndsTheProcessAsItSays) {
  const int signals[] = {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,   SIGXCPU,      SIGVTALRM,
                         SIGPROF, SIGSYS,  SIGTRAP, SIGSTKFLT, SIGPWR,       SIGIO,
                         SIGBUS,  SIGFPE,  SIGILL,  SIGRTMIN,  SIGRTMIN + 5, SIGRTMAX};
  for (const int sig : signals) expectEndBySignal(kTermCases[0], sig);
}

// A signal the game was started with ignored stays ignored.
TEST(EndingSignals, OneIgnoredAtTheStartStaysIgnored) {
  TempDir dir;
  PtySession shell(gameInShell(dir, kTermCases[0], "trap '' USR1; "));
  typeName(shell);
  const int pid = std::stoi(dir.read("pid"));
  ASSERT_EQ(kill(pid, SIGUSR1), 0);
  shell.type("i");
  ASSERT_TRUE(shell.waitForRow(2, "What is your name? Ali")) << shell.dump();
  EXPECT_TRUE(shell.altScreen());
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  ASSERT_EQ(shell.waitExit(), 0) << shell.dump();
  EXPECT_EQ(dir.read("status"), std::to_string(128 + SIGTERM) + "\n");
  expectRestored(shell, dir);
}

int rowsWith(const PtySession& shell, const std::string& text) {
  const std::vector<std::string> rows = shell.rows();
  return static_cast<int>(std::count_if(rows.begin(), rows.end(), [&](const std::string& r) {
    return r.find(text) != std::string::npos;
  }));
}

// The shell's prompt ("$ ") on the row below one that starts with `text`.
bool promptBelow(const PtySession& shell, const std::string& text) {
  const std::vector<std::string> rows = shell.rows();
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    if (rows[i].starts_with(text) && rows[i + 1] == "$") return true;
  }
  return false;
}

// Ends the game that asks for the name, "Al" typed, under an interactive
// shell; the terminal's settings, noted by the shell in `before`, in each of
// `noted` and after the end, must be the same.
void endInShell(PtySession& shell, const TempDir& dir, std::initializer_list<const char*> noted) {
  shell.type("i\r");
  ASSERT_TRUE(shell.waitForRow(3, "Welcome to Zenith Kombat Pro Ali!")) << shell.dump();
  shell.type("\r5\r");
  // The shell's prompt below the farewell: the game has ended.
  ASSERT_TRUE(shell.waitFor([&] { return promptBelow(shell, "Thanks for playing"); }))
      << shell.dump();
  shell.type("stty -g > after; echo ended\r");
  // The command line and its output.
  ASSERT_TRUE(shell.waitFor([&] { return rowsWith(shell, "ended") == 2; })) << shell.dump();
  EXPECT_FALSE(dir.read("before").empty());
  for (const char* name : noted) EXPECT_EQ(dir.read(name), dir.read("before")) << name;
  EXPECT_EQ(dir.read("after"), dir.read("before"));
  EXPECT_FALSE(shell.altScreen());
}

// An interactive shell with job control: dash, which leaves the terminal's
// settings as a stopped job left them, so a stop that did not restore them
// would show.
PtyOptions underDash(const TempDir& dir, const TermCase& t) {
  return PtyOptions{{"/bin/dash", "-i"}, t.term, dir.path(), {"LANG=C.UTF-8", "PS1=$ "}};
}

// Starts the game from that shell, which notes the terminal's settings in
// `before` and the game's process id in `pid`, and types the name "Al".
void startFromShell(PtySession& shell) {
  ASSERT_TRUE(shell.waitForRow(1, "$")) << shell.dump();
  shell.type(std::string("stty -g > before; sh -c 'echo $$ > pid; exec ") + zkpBinary() + "'\r");
  typeName(shell);
}

// Ctrl+Z and a SIGTSTP from outside, under dash.
TEST_P(RestoreTest, SuspendRestoresAndResumeRedraws) {
  const TermCase& t = GetParam();
  TempDir dir;
  PtySession shell(underDash(dir, t));
  startFromShell(shell);
  shell.type("\032");
  ASSERT_TRUE(shell.waitFor([&] { return rowsWith(shell, "Stopped") == 1; })) << shell.dump();
  EXPECT_FALSE(shell.altScreen());
  EXPECT_TRUE(shell.cursorVisible());
  EXPECT_EQ(shell.bytesFor(VTERM_KEY_UP), "\033[A");
  shell.type("stty -g > during; fg\r");
  ASSERT_TRUE(shell.waitForRow(2, "What is your name? Al")) << shell.dump();
  EXPECT_EQ(shell.altScreen(), t.altScreen);
  EXPECT_EQ(shell.row(1), "Welcome to ZKP Pronoter");

  // Without an alternate screen the game's redraw cleared the first notice.
  ASSERT_EQ(kill(std::stoi(dir.read("pid")), SIGTSTP), 0);
  const int stops = t.altScreen ? 2 : 1;
  ASSERT_TRUE(shell.waitFor([&] { return rowsWith(shell, "Stopped") == stops; })) << shell.dump();
  shell.type("stty -g > during2; fg\r");
  ASSERT_TRUE(shell.waitForRow(2, "What is your name? Al")) << shell.dump();
  endInShell(shell, dir, {"during", "during2"});
}

int occurrences(std::string_view text, std::string_view word) {
  int n = 0;
  for (std::size_t at = text.find(word); at != std::string_view::npos;
       at = text.find(word, at + word.size())) {
    ++n;
  }
  return n;
}

// A stop from outside that comes the moment the game has drawn its screen
// again, before it waits for the next key: continued, the game has to draw
// it once more without a key. Each stop is sent as soon as the redraw of the
// one before is seen, so that some of them land between the game's check
// for a continue and its wait.
TEST_P(RestoreTest, StopsRightAsItRedrawsAreEachDrawnAgain) {
  const TermCase& t = GetParam();
  TempDir dir;
  PtySession shell(underDash(dir, t));
  startFromShell(shell);
  const int pid = std::stoi(dir.read("pid"));
  const std::vector<std::string> drawn = {"Welcome to ZKP Pronoter", "What is your name? Al"};
  ASSERT_TRUE(waitForScreen(shell, drawn, 2, 22)) << shell.dump();
  for (int round = 1; round <= 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(kill(pid, SIGTSTP), 0);
    ASSERT_TRUE(shell.waitFor([&] { return occurrences(shell.output(), "Stopped") == round; }))
        << shell.dump();
    shell.type("fg\r");
    ASSERT_TRUE(waitForScreen(shell, drawn, 2, 22)) << shell.dump();
  }
  endInShell(shell, dir, {});
}

// Ctrl+Z while the game runs under a program that waits for it (a shell
// script, make): the whole job stops, so that the shell that started it gets
// the terminal back and says so; fg brings the game back, drawn again. Under
// dash, which keeps the terminal's settings as the stopped job left them,
// and under bash, which puts its own back.
TEST(SuspendUnderAParent, StopsTheWholeJobAndFgBringsTheGameBack) {
  struct Shell {
    const char* name;
    std::vector<std::string> argv;
  };
  struct Parent {
    const char* name;
    const char* command;
  };
  const Shell shells[] = {{"dash", {"/bin/dash", "-i"}},
                          {"bash", {"/bin/bash", "--norc", "--noprofile", "-i"}}};
  // make runs a recipe without a shell where it can, as `make play` does.
  const Parent parents[] = {{"sh", "sh -c '$ZKP; true'"}, {"make", "make -s play"}};
  for (const Shell& sh : shells) {
    for (const Parent& parent : parents) {
      SCOPED_TRACE(std::string(sh.name) + " running the game under " + parent.name);
      TempDir dir;
      std::ofstream(dir.file("Makefile")) << "play:\n\t@$(ZKP)\n";
      PtySession shell(PtyOptions{sh.argv,
                                  "xterm-256color",
                                  dir.path(),
                                  {"LANG=C.UTF-8", "PS1=$ ", std::string("ZKP=") + zkpBinary()}});
      ASSERT_TRUE(shell.waitForRow(1, "$")) << shell.dump();
      shell.type(std::string("stty -g > before; ") + parent.command + "\r");
      typeName(shell);
      shell.type("\032");
      // The job reported stopped, and the shell's prompt below it.
      ASSERT_TRUE(shell.waitFor([&] { return promptBelow(shell, "[1]"); })) << shell.dump();
      EXPECT_EQ(rowsWith(shell, "Stopped"), 1) << shell.dump();
      EXPECT_FALSE(shell.altScreen());
      EXPECT_TRUE(shell.cursorVisible());
      EXPECT_EQ(shell.bytesFor(VTERM_KEY_UP), "\033[A");
      shell.type("stty -g > during; fg\r");
      ASSERT_TRUE(shell.waitForRow(2, "What is your name? Al")) << shell.dump();
      EXPECT_TRUE(shell.altScreen());
      EXPECT_EQ(shell.row(1), "Welcome to ZKP Pronoter");
      endInShell(shell, dir, {"during"});
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Terms, RestoreTest, ::testing::ValuesIn(kTermCases), termCaseName);

}  // namespace
}  // namespace zkp::testing
