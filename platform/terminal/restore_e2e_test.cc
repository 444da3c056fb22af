// The terminal given back on every way out of the game, under each TERM:
// the same settings as before (stty -g), the cursor visible, no mode left
// on, and a stopped game drawn again when it is continued.

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/terminal/e2e_support.h"

namespace zkp::testing {
namespace {

class RestoreTest : public ::testing::TestWithParam<TermCase> {
 protected:
  static void expectRestored(PtySession& shell, const TempDir& dir) {
    EXPECT_FALSE(shell.altScreen()) << shell.dump();
    EXPECT_TRUE(shell.cursorVisible());
    // Application cursor mode off: Up sends what a shell expects.
    EXPECT_EQ(shell.bytesFor(VTERM_KEY_UP), "\033[A");
    EXPECT_FALSE(dir.read("before").empty());
    EXPECT_EQ(dir.read("after"), dir.read("before"));
  }

  static void typeName(PtySession& shell) {
    ASSERT_TRUE(shell.waitForRow(2, "What is your name?")) << shell.dump();
    shell.type("Al");
    ASSERT_TRUE(shell.waitForRow(2, "What is your name? Al")) << shell.dump();
  }
};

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

TEST_P(RestoreTest, SignalsRestoreThenEndTheProcessAsTheySay) {
  for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(strsignal(sig));
    TempDir dir;
    PtySession shell(gameInShell(dir, GetParam()));
    typeName(shell);
    ASSERT_EQ(kill(std::stoi(dir.read("pid")), sig), 0);
    ASSERT_EQ(shell.waitExit(), 0) << shell.dump();
    EXPECT_EQ(dir.read("status"), std::to_string(128 + sig) + "\n");
    expectRestored(shell, dir);
  }
}

int rowsWith(const PtySession& shell, const std::string& text) {
  const std::vector<std::string> rows = shell.rows();
  return static_cast<int>(std::count_if(rows.begin(), rows.end(), [&](const std::string& r) {
    return r.find(text) != std::string::npos;
  }));
}

// Ctrl+Z and a SIGTSTP from outside, under an interactive shell with job
// control (dash, which leaves the terminal's settings as a stopped job left
// them, so a stop that did not restore them would show).
TEST_P(RestoreTest, SuspendRestoresAndResumeRedraws) {
  const TermCase& t = GetParam();
  TempDir dir;
  PtySession shell(PtyOptions{{"/bin/dash", "-i"}, t.term, dir.path(), {"LANG=C.UTF-8", "PS1=$ "}});
  ASSERT_TRUE(shell.waitForRow(1, "$")) << shell.dump();
  shell.type(std::string("stty -g > before; sh -c 'echo $$ > pid; exec ") + ZKP_BINARY + "'\r");
  typeName(shell);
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
  shell.type("i\r");
  ASSERT_TRUE(shell.waitForRow(3, "Welcome to Zenith Kombat Pro Ali!")) << shell.dump();
  shell.type("\r5\r");
  // The shell's prompt below the farewell: the game has ended.
  ASSERT_TRUE(shell.waitFor([&] {
    const std::vector<std::string> rows = shell.rows();
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
      if (rows[i].starts_with("Thanks for playing") && rows[i + 1] == "$") return true;
    }
    return false;
  })) << shell.dump();
  shell.type("stty -g > after; echo ended\r");
  // The command line and its output.
  ASSERT_TRUE(shell.waitFor([&] { return rowsWith(shell, "ended") == 2; })) << shell.dump();
  EXPECT_FALSE(dir.read("before").empty());
  EXPECT_EQ(dir.read("during"), dir.read("before"));
  EXPECT_EQ(dir.read("during2"), dir.read("before"));
  EXPECT_EQ(dir.read("after"), dir.read("before"));
  EXPECT_FALSE(shell.altScreen());
}

INSTANTIATE_TEST_SUITE_P(Terms, RestoreTest, ::testing::ValuesIn(kTermCases), termCaseName);

}  // namespace
}  // namespace zkp::testing
