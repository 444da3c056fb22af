// Plain mode on a terminal (TERM=dumb): the lines typed are read in the
// terminal's normal mode, whose echo stands for the answers, and what the
// terminal shows is each finished row once, in reading order. The terminal
// is left as it was, at the end of the input and after Ctrl+C.

#include <sys/wait.h>

#include <string>
#include <vector>

#include "tests/plain_sessions.h"
#include "tests/terminal/e2e_support.h"

namespace zkp::testing {
namespace {

// What the terminal received, as the lines that hold anything: where a key
// wait finishes no row, the echo of its Enter stands as an empty line of
// its own, so empty lines are left out here (the pipe tests count them).
struct Received {
  std::vector<std::string> lines;  // ended (CR LF), trailing blanks removed
  std::string tail;                // the line under way
  std::size_t read = 0;

  void update(const std::string& out) {
    for (; read < out.size(); ++read) {
      if (out[read] == '\n' && !tail.empty() && tail.back() == '\r') {
        tail.pop_back();
        if (!trimmedRight(tail).empty()) lines.push_back(trimmedRight(tail));
        tail.clear();
      } else {
        tail += out[read];
      }
    }
  }
};

std::vector<std::string> withoutEmptyLines(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    if (!line.empty()) kept.push_back(line);
  }
  return kept;
}

std::vector<Frame> framesOf(const TempDir& dir, const std::string& keys) {
  return scriptFrames(dir, keys, kSessionClock);
}

class PlainTerminalTest : public ::testing::TestWithParam<PlainSession> {};

TEST_P(PlainTerminalTest, TheTerminalShowsTheFinishedRowsInOrder) {
  const PlainSession& session = GetParam();
  TempDir scripted;
  const std::vector<std::string> lines =
      linesOf(session.script, framesOf(scripted, session.script));
  const std::vector<Frame> frames = framesOf(scripted, joinedLines(lines));
  ASSERT_GT(frames.size(), lines.size());
  const FinishedRows expected = finishedRows(frames, answersOf(lines, frames));

  // For each count of finished rows: how many of them hold anything, and
  // the last that does.
  std::vector<std::size_t> nonEmpty{0};
  std::vector<std::string> lastNonEmpty{""};
  for (const std::string& line : expected.lines) {
    nonEmpty.push_back(nonEmpty.back() + (line.empty() ? 0 : 1));
    lastNonEmpty.push_back(line.empty() ? lastNonEmpty.back() : line);
  }

  TempDir dir;
  PtySession game(
      PtyOptions{{zkpBinary(), "--plain", "--clock", kSessionClock}, "dumb", dir.path(), {}});
  Received got;
  // Each line is typed once the wait it answers stands on the terminal: the
  // rows it finished and, where it has one, its prompt.
  for (std::size_t i = 0; i <= lines.size(); ++i) {
    const Frame& wait = frames[i];
    if (wait.reason == FrameReason::End) break;
    const std::size_t done = expected.byFrame[i];
    const std::string prompt = trimmedRight(beforeCursor(wait));
    const std::size_t want = nonEmpty[done] + (prompt.empty() ? 0 : 1);
    const std::string& wantLast = !prompt.empty() ? prompt : lastNonEmpty[done];
    ASSERT_TRUE(game.waitFor([&] {
      got.update(game.output());
      const std::string tail = trimmedRight(got.tail);
      const std::size_t count = got.lines.size() + (tail.empty() ? 0 : 1);
      if (count != want) return false;
      return count == 0 || (tail.empty() ? got.lines.back() : tail) == wantLast;
    })) << "at wait "
        << i + 1 << " of " << session.name << ", the terminal has " << got.lines.size()
        << " lines and '" << got.tail << "'; wanted " << want << ", the last '" << wantLast << "'";
    // The input ends where the session's keys end.
    game.type(i < lines.size() ? lines[i] + "\r" : std::string("\004"));
  }
  const int status = game.waitExit(60000);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  got.update(game.output());
  EXPECT_EQ(got.tail, "");
  EXPECT_EQ(got.lines, withoutEmptyLines(expected.lines));
  // Nothing but text and line ends (CR LF on a terminal's way).
  const std::string& out = game.output();
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (c == '\r') {
      ASSERT_TRUE(i + 1 < out.size() && out[i + 1] == '\n') << i;
    } else if (c == '\n') {
      ASSERT_TRUE(i > 0 && out[i - 1] == '\r') << i;
    } else {
      ASSERT_GE(c, 32) << "byte " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sessions, PlainTerminalTest,
                         ::testing::ValuesIn(plainSessions(ZKP_CORPUS_DIR)),
                         [](const auto& c) { return std::string(c.param.name); });

// The game run by a shell that notes the terminal's settings before and
// after it, and its exit status.
PtyOptions plainInShell(const TempDir& dir) {
  const std::string script = std::string("stty -g > before; ") + zkpBinary() +
                             " --plain; echo $? > status; stty -g > after";
  return PtyOptions{{"/bin/bash", "-c", script}, "dumb", dir.path(), {}};
}

TEST(PlainTerminalEndTest, EndOfInputLeavesTheTerminalAsItWas) {
  TempDir dir;
  PtySession shell(plainInShell(dir));
  ASSERT_TRUE(shell.waitFor([&] { return shell.output().ends_with("What is your name? "); }))
      << shell.output();
  shell.type("\004");  // Ctrl+D on an empty line: the end of the input
  ASSERT_EQ(shell.waitExit(), 0) << shell.output();
  EXPECT_EQ(dir.read("status"), "0\n");
  EXPECT_FALSE(dir.read("before").empty());
  EXPECT_EQ(dir.read("after"), dir.read("before"));
  EXPECT_TRUE(shell.output().ends_with("What is your name? \r\n")) << shell.output();
}

TEST(PlainTerminalEndTest, CtrlCIsTheKeyCtrlC) {
  TempDir dir;
  PtySession shell(plainInShell(dir));
  ASSERT_TRUE(shell.waitFor([&] { return shell.output().ends_with("What is your name? "); }))
      << shell.output();
  // The terminal drops the line typed so far and signals the game.
  shell.type("Al\003");
  ASSERT_TRUE(shell.waitFor([&] {
    return shell.output().ends_with("*Break*\r\nHit any key to return to system");
  })) << shell.output();
  shell.type("\r");
  ASSERT_EQ(shell.waitExit(), 0) << shell.output();
  EXPECT_EQ(dir.read("status"), "0\n");
  EXPECT_EQ(dir.read("after"), dir.read("before"));
}

}  // namespace
}  // namespace zkp::testing
