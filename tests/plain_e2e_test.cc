// Plain mode with pipes at both ends: the transcript holds each finished row
// of the screen once, in reading order, with the answers after their
// prompts; and a journal kept in plain mode is the same game as any other.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e.h"
#include "tests/plain_sessions.h"

namespace zkp::testing {
namespace {

std::vector<Frame> framesOf(const std::string& text) {
  std::vector<Frame> frames;
  for (const std::string& f : splitFrames(text)) {
    if (auto frame = parseFrame(f)) frames.push_back(*frame);
  }
  return frames;
}

// The frames text of a script-mode run of `keys`.
std::string scriptFramesText(const std::string& keys) {
  const RunResult r =
      runZkp({"--script", "-", "--frames", "-", "--clock", kSessionClock}, keys, makeTempDir());
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}

// A transcript's lines, trailing blanks removed.
std::vector<std::string> transcriptLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(trimmedRight(text.substr(at, end - at)));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

class PlainPipeTest : public ::testing::TestWithParam<PlainSession> {};

TEST_P(PlainPipeTest, TheTranscriptIsTheFinishedRowsInOrder) {
  const PlainSession& session = GetParam();
  const std::vector<std::string> lines =
      linesOf(session.script, framesOf(scriptFramesText(session.script)));
  const std::vector<Frame> frames = framesOf(scriptFramesText(joinedLines(lines)));
  ASSERT_FALSE(frames.empty());
  const FinishedRows expected = finishedRows(frames, answersOf(lines, frames));

  const RunResult r =
      runZkp({"--plain", "--clock", kSessionClock}, joinedLines(lines), makeTempDir());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  for (const char c : r.out) {
    ASSERT_TRUE(static_cast<unsigned char>(c) >= 32 || c == '\n') << static_cast<int>(c);
  }
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.back(), '\n');
  EXPECT_EQ(transcriptLines(r.out), expected.lines);
}

INSTANTIATE_TEST_SUITE_P(Sessions, PlainPipeTest,
                         ::testing::ValuesIn(plainSessions(ZKP_CORPUS_DIR)),
                         [](const auto& c) { return std::string(c.param.name); });

const std::string kReasked = "Ace\n\nabc\n3\n\n5\n";

// The journal holds keys and readings only: kept in plain mode it replays to
// the frames of the same keys in script mode, and a journal goes on in
// either mode from the other.
TEST(PlainJournalTest, KeptInPlainModeReplaysToTheSameFrames) {
  const std::string dir = makeTempDir();
  const RunResult kept =
      runZkp({"--plain", "--journal", "game.zkj", "--clock", kSessionClock}, kReasked, dir);
  ASSERT_EQ(kept.status, 0) << kept.err;
  const RunResult replay = runZkp({"--replay", "game.zkj", "--frames", "-"}, "", dir);
  ASSERT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(replay.out, scriptFramesText(kReasked));
}

TEST(PlainJournalTest, ResumedInTheOtherMode) {
  const std::string first = "Ace\n\nabc\n";
  const std::string rest = "3\n\n5\n";
  const std::string whole = scriptFramesText(first + rest);
  {
    SCOPED_TRACE("kept in plain mode, resumed from a key script");
    const std::string dir = makeTempDir();
    writeFile(dir + "/rest.keys", rest);
    ASSERT_EQ(
        runZkp({"--plain", "--journal", "game.zkj", "--clock", kSessionClock}, first, dir).status,
        0);
    ASSERT_EQ(runZkp({"--resume", "game.zkj", "--script", "rest.keys"}, "", dir).status, 0);
    EXPECT_EQ(runZkp({"--replay", "game.zkj", "--frames", "-"}, "", dir).out, whole);
  }
  {
    SCOPED_TRACE("kept from a key script, resumed in plain mode");
    const std::string dir = makeTempDir();
    writeFile(dir + "/first.keys", first);
    ASSERT_EQ(runZkp({"--script", "first.keys", "--journal", "game.zkj", "--clock", kSessionClock},
                     "", dir)
                  .status,
              0);
    const RunResult resumed = runZkp({"--resume", "game.zkj", "--plain"}, rest, dir);
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    // Played on from the answer where the first run stopped: its screen
    // is written whole, then what follows.
    const std::vector<std::string> lines = transcriptLines(resumed.out);
    ASSERT_GE(lines.size(), 13u) << resumed.out;
    EXPECT_EQ(lines[0], "ZKP Promoter version 1.1");
    EXPECT_EQ(lines[11], "Redo from start");
    EXPECT_EQ(lines[12], "What do you want to go to? 3");
    EXPECT_EQ(runZkp({"--replay", "game.zkj", "--frames", "-"}, "", dir).out, whole);
  }
}

// A line of any length is one answer: past the answer's 255 characters
// the keys are refused, as typed keys are, and every later line still meets
// its own prompt. Lines around a read's size, and one longer than a pipe
// holds.
TEST(PlainLongLineTest, ALongLineIsOneAnswer) {
  const std::string rest = "\n\n5\n";
  const RunResult typed =
      runZkp({"--plain", "--clock", kSessionClock}, std::string(255, 'A') + rest, makeTempDir());
  ASSERT_EQ(typed.status, 0) << typed.err;
  ASSERT_TRUE(typed.out.ends_with("Quillon Games!\n")) << typed.out;
  for (const std::size_t length : {4095, 4096, 4097, 70000}) {
    SCOPED_TRACE(length);
    const RunResult r = runZkp({"--plain", "--clock", kSessionClock},
                               std::string(length, 'A') + rest, makeTempDir());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, typed.out);
  }
}

TEST(PlainCommandLineTest, StandardOutputIsTheGame) {
  const std::vector<std::vector<std::string>> refused = {
      {"--plain", "--frames", "-"},
      {"--plain", "--cast", "-"},
      {"--bell"},
      {"--script", "-", "--bell"},
  };
  for (const auto& args : refused) {
    SCOPED_TRACE(args.back());
    const RunResult r = runZkp(args, "", makeTempDir());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
  // A key script, frames and a cast in files, the bell: all go with it.
  const std::string dir = makeTempDir();
  const RunResult r = runZkp({"--plain", "--bell", "--script", "-", "--frames", "frames.txt",
                              "--cast", "game.cast", "--clock", kSessionClock},
                             "Ace\n\n<Up>5\n", dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("What do you want to go to? \a5\n"), std::string::npos) << r.out;
  EXPECT_EQ(readFile(dir + "/frames.txt"), scriptFramesText("Ace\n\n<Up>5\n"));
  EXPECT_FALSE(readFile(dir + "/game.cast").empty());
}

}  // namespace
}  // namespace zkp::testing
