// The real binary keeps a journal, resumes it and replays it: a journal
// replayed gives the run's frames and card file again, a journal cut
// anywhere resumes to the uncut run, a card-file fault is kept as an event
// of the game, and a bad journal is refused by line.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e.h"

namespace zkp::testing {
namespace {

const std::string kClock = "12:00:00.00+7";

std::string joined(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to; ++i) text += lines[i] + "\n";
  return text;
}

std::string withoutSessions(const std::string& journal) {
  std::string text;
  for (const std::string& line : splitLines(journal)) {
    if (!line.starts_with("session ")) text += line + "\n";
  }
  return text;
}

// The keys of journal lines as a key script: a key line's last word.
std::string keysOf(const std::vector<std::string>& lines, std::size_t from) {
  std::string keys;
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (lines[i].starts_with("key ")) keys += lines[i].substr(lines[i].rfind(' ') + 1);
  }
  return keys;
}

std::vector<std::string> framesFrom(const std::vector<std::string>& frames, std::size_t first) {
  return {frames.begin() + static_cast<std::ptrdiff_t>(first), frames.end()};
}

// The uncut run, played once for all the tests.
struct Uncut {
  std::string journal;
  std::vector<std::string> frames;
  std::string card;
};

const Uncut& uncut() {
  static const Uncut run = [] {
    const std::string dir = makeTempDir();
    writeFile(dir + "/game.keys", shortGameKeys());
    const RunResult r = runZkp(
        {"--script", "game.keys", "--frames", "frames", "--clock", kClock, "--journal", "game.zkj"},
        "", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    return Uncut{readFile(dir + "/game.zkj"), splitFrames(readFile(dir + "/frames")),
                 readFile(dir + "/Show.html")};
  }();
  return run;
}

TEST(JournalTest, TheShortGameIsWhatTheTestsNeed) {
  const Uncut& u = uncut();
  ASSERT_FALSE(u.frames.empty());
  EXPECT_NE(u.frames.back().find("Thanks for playing"), std::string::npos) << u.frames.back();
  const bool narrated = std::any_of(u.frames.begin(), u.frames.end(), [](const std::string& f) {
    return f.find("gets a three count and wins the match!!") != std::string::npos;
  });
  EXPECT_TRUE(narrated);
  EXPECT_NE(u.card.find("def A"), std::string::npos) << u.card;
  const std::vector<std::string> lines = splitLines(u.journal);
  EXPECT_EQ(lines[0], "zkp-journal 1 clock " + kClock);
  EXPECT_EQ(lines[1], "session 12:00:00.00");
  EXPECT_EQ(lines[2], "key 12:00:00.00 A");
  // Every key, in order, with the time the set clock gave when it came.
  std::string keys;
  for (char c : shortGameKeys()) keys += c == '\n' ? std::string("<Enter>") : std::string(1, c);
  EXPECT_EQ(keysOf(lines, 0), keys);
  EXPECT_EQ(lines[3], "key 12:00:00.07 c");
  EXPECT_NE(u.journal.find("\nclock "), std::string::npos);
}

// A replay only reads: it gives the run's frames again, keeps its card in
// memory and leaves the watcher's own Show.html, whatever it is, as it was.
TEST(JournalTest, AReplayGivesTheRunsFramesAgainAndWritesNoCard) {
  struct Case {
    const char* name;
    int (*make)(const std::string& path);  // puts the watcher's Show.html there
  };
  const Case cases[] = {
      {"their own card", [](const std::string& path) { return writeFile(path, "mine\n"), 0; }},
      {"a directory", [](const std::string& path) { return mkdir(path.c_str(), 0755); }},
      {"a link to a full disk",
       [](const std::string& path) { return symlink("/dev/full", path.c_str()); }},
      {"a FIFO that no one reads",
       [](const std::string& path) { return mkfifo(path.c_str(), 0644); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = makeTempDir();
    writeFile(dir + "/game.zkj", uncut().journal);
    ASSERT_EQ(c.make(dir + "/Show.html"), 0);
    struct stat before {};
    ASSERT_EQ(lstat((dir + "/Show.html").c_str(), &before), 0);
    const RunResult r = runZkp({"--replay", "game.zkj", "--frames", "-"}, "", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(splitFrames(r.out), uncut().frames);
    struct stat after {};
    ASSERT_EQ(lstat((dir + "/Show.html").c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (S_ISREG(after.st_mode)) {
      EXPECT_EQ(readFile(dir + "/Show.html"), "mine\n");
    }
    EXPECT_EQ(readFile(dir + "/game.zkj"), uncut().journal);
  }
}

// ... and works in a directory where the watcher may write nothing (root
// writes anywhere, so the replay runs as user 65534).
TEST(JournalTest, AReplayWorksInADirectoryThatCannotBeWritten) {
  const std::string dir = makeTempDir();
  writeFile(dir + "/game.zkj", uncut().journal);
  ASSERT_EQ(chmod((dir + "/game.zkj").c_str(), 0644), 0);
  ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
  const RunResult r = geteuid() == 0
                          ? runZkpAs(65534, {"--replay", "game.zkj", "--frames", "-"}, dir)
                          : runZkp({"--replay", "game.zkj", "--frames", "-"}, "", dir);
  if (const char* why = notRunAs(r)) GTEST_SKIP() << why;
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(splitFrames(r.out), uncut().frames);
  EXPECT_FALSE(std::filesystem::exists(dir + "/Show.html"));
}

// Cut after every line before the game's end, the journal resumes with the
// rest of the keys to the uncut run: its frames from the cut on (the wait
// under way at the cut included, numbered as before), its card file, and
// its journal.
TEST(JournalTest, AJournalCutAtAnyEventResumesToTheUncutRun) {
  const Uncut& u = uncut();
  const std::vector<std::string> lines = splitLines(u.journal);
  const std::string dir = makeTempDir();
  std::size_t cardBefore = 0;
  for (std::size_t cut = 1; cut < lines.size(); ++cut) {
    SCOPED_TRACE("cut after line " + std::to_string(cut));
    const std::string head = joined(lines, 0, cut);
    writeFile(dir + "/cut.zkj", head);
    // A replay of the cut journal shows how many frames come before the cut.
    std::filesystem::remove(dir + "/Show.html");
    const RunResult replay = runZkp({"--replay", "cut.zkj", "--frames", "-"}, "", dir);
    ASSERT_EQ(replay.status, 0) << replay.err;
    // Its card file holds what was printed up to the cut, whether the cut
    // ends it in a key wait or in a burst of draws.
    const std::string card = readFile(dir + "/Show.html");
    EXPECT_TRUE(u.card.starts_with(card)) << card;
    EXPECT_GE(card.size(), cardBefore);
    cardBefore = card.size();
    const std::vector<std::string> before = splitFrames(replay.out);
    ASSERT_FALSE(before.empty());
    const std::size_t taken = before.size() - 1;  // all but its end frame
    ASSERT_LE(taken, u.frames.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end() - 1, u.frames.begin()));

    writeFile(dir + "/rest.keys", keysOf(lines, cut));
    const RunResult r =
        runZkp({"--resume", "cut.zkj", "--script", "rest.keys", "--frames", "-"}, "", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::size_t next = cut;
    while (next < lines.size() && lines[next].starts_with("session ")) ++next;
    const bool inWait = next < lines.size() && lines[next].starts_with("key ");
    ASSERT_EQ(splitFrames(r.out), framesFrom(u.frames, inWait ? taken - 1 : taken));
    EXPECT_EQ(readFile(dir + "/Show.html"), u.card);
    EXPECT_EQ(withoutSessions(readFile(dir + "/cut.zkj")), withoutSessions(u.journal));
  }
}

// A game that ended goes on from the wait in which it ended: the hub's
// answer that chose the exit. The journal keeps the exit and takes it back.
TEST(JournalTest, AGameThatEndedGoesOnFromTheWaitInWhichItEnded) {
  const Uncut& u = uncut();
  const std::vector<std::string> lines = splitLines(u.journal);
  const std::string dir = makeTempDir();
  writeFile(dir + "/game.zkj", u.journal);
  writeFile(dir + "/more.keys", "3\n<Up>5\n");  // the champion, then the exit again
  const RunResult r =
      runZkp({"--resume", "game.zkj", "--script", "more.keys", "--frames", "-"}, "", dir);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> frames = splitFrames(r.out);
  ASSERT_GE(frames.size(), 3u);
  const std::string& hub = u.frames[u.frames.size() - 2];  // before "5" was typed
  EXPECT_EQ(frames[0], hub);
  EXPECT_NE(frames.back().find("Thanks for playing"), std::string::npos) << frames.back();

  // The exit's two keys ("5" and Enter) are taken back from the "5" on.
  const std::string journal = readFile(dir + "/game.zkj");
  ASSERT_TRUE(journal.starts_with(u.journal));
  const std::vector<std::string> added = splitLines(journal.substr(u.journal.size()));
  ASSERT_GE(added.size(), 2u);
  EXPECT_EQ(added[0], "back " + std::to_string(lines.size() - 1));
  EXPECT_EQ(lines[lines.size() - 2], "key 12:00:06.86 5");
  EXPECT_TRUE(added[1].starts_with("session ")) << added[1];

  // Replayed, the journal is the game that went on.
  const RunResult replay = runZkp({"--replay", "game.zkj", "--frames", "-"}, "", dir);
  ASSERT_EQ(replay.status, 0) << replay.err;
  std::vector<std::string> expected(u.frames.begin(), u.frames.end() - 2);
  expected.insert(expected.end(), frames.begin(), frames.end());
  EXPECT_EQ(splitFrames(replay.out), expected);
}

// A break ends the game too; it goes on from the start of the answer in
// which it came, not from the closing key wait after it.
TEST(JournalTest, AGameEndedByABreakGoesOnFromItsAnswer) {
  const std::string dir = makeTempDir();
  writeFile(dir + "/break.keys", "Ace<C-C>x");
  ASSERT_EQ(
      runZkp({"--script", "break.keys", "--clock", kClock, "--journal", "b.zkj"}, "", dir).status,
      0);
  writeFile(dir + "/more.keys", "Bob\n");
  const RunResult r =
      runZkp({"--resume", "b.zkj", "--script", "more.keys", "--frames", "-"}, "", dir);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> frames = splitFrames(r.out);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_TRUE(
      frames[0].starts_with("=== frame 1 answer 2,20\nWelcome to ZKP Pronoter\n"
                            "What is your name?\n"))
      << frames[0];
  EXPECT_NE(frames[1].find("Welcome to Zenith Kombat Pro Bob!"), std::string::npos) << frames[1];
}

TEST(JournalTest, ACareerKeptOverThreeRunsReplaysAsOneGame) {
  const std::vector<std::string> lines = splitLines(uncut().journal);
  const std::string dir = makeTempDir();
  const std::size_t first = 40, second = 120;  // lines journaled by the first two runs
  writeFile(dir + "/part1.keys", keysOf({lines.begin(), lines.begin() + first}, 0));
  writeFile(dir + "/part2.keys", keysOf({lines.begin(), lines.begin() + second}, first));
  writeFile(dir + "/part3.keys", keysOf(lines, second));
  EXPECT_EQ(
      runZkp({"--script", "part1.keys", "--clock", kClock, "--journal", "c.zkj"}, "", dir).status,
      0);
  for (const char* part : {"part2.keys", "part3.keys"}) {
    EXPECT_EQ(runZkp({"--resume", "c.zkj", "--script", part}, "", dir).status, 0);
  }
  const std::string career = readFile(dir + "/c.zkj");
  EXPECT_EQ(withoutSessions(career), withoutSessions(uncut().journal));
  int sessions = 0;
  for (const std::string& line : splitLines(career)) sessions += line.starts_with("session ");
  EXPECT_EQ(sessions, 3);
  const RunResult r = runZkp({"--replay", "c.zkj", "--frames", "-"}, "", dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(splitFrames(r.out), uncut().frames);
}

// The lines that make the game: sessions left out, and every stretch that
// a back line takes back.
std::vector<std::string> gameLines(const std::string& journal) {
  std::vector<std::string> kept;  // each with its line number
  std::vector<int> numbers;
  int n = 0;
  for (const std::string& line : splitLines(journal)) {
    ++n;
    if (line.starts_with("back ")) {
      const int from = std::stoi(line.substr(5));
      while (!numbers.empty() && numbers.back() >= from) {
        numbers.pop_back();
        kept.pop_back();
      }
      continue;
    }
    if (line.starts_with("session ")) continue;
    kept.push_back(line);
    numbers.push_back(n);
  }
  return kept;
}

// A card-file fault is kept in the journal where it came; a replay meets it
// at the same place, and once the cause is mended the career goes on from
// the last answer before the show that met it.
TEST(JournalTest, ACareerThatMetACardFaultReplaysToItAndGoesOnOnceMended) {
  const Uncut& uncut = zkp::testing::uncut();
  const std::string dir = makeTempDir();
  writeFile(dir + "/game.keys", shortGameKeys());
  ASSERT_EQ(mkdir((dir + "/Show.html").c_str(), 0755), 0);
  ASSERT_EQ(runZkp({"--script", "game.keys", "--frames", "frames", "--clock", kClock, "--journal",
                    "game.zkj"},
                   "", dir)
                .status,
            0);
  const Uncut faulted{readFile(dir + "/game.zkj"), splitFrames(readFile(dir + "/frames")), ""};

  // The fault is an event of the journal, in a line of its own.
  const std::vector<std::string> lines = splitLines(faulted.journal);
  std::size_t fault = 0;
  while (fault < lines.size() && !lines[fault].starts_with("fault ")) ++fault;
  ASSERT_LT(fault, lines.size()) << faulted.journal;
  EXPECT_EQ(lines[fault], "fault openCard open Path/File access error");
  EXPECT_EQ(lines[0], "zkp-journal 1 clock " + kClock);
  // The key of the closing wait follows it.
  ASSERT_EQ(fault + 2, lines.size());
  EXPECT_TRUE(lines[fault + 1].starts_with("key ")) << lines[fault + 1];
  ASSERT_GE(faulted.frames.size(), 3u);
  const std::string& closing = faulted.frames[faulted.frames.size() - 2];
  EXPECT_NE(closing.find("\nPath/File access error in openCard\n"), std::string::npos) << closing;

  // Replayed with the cause mended, the run meets the same fault at the
  // same place; the file is not touched.
  ASSERT_EQ(rmdir((dir + "/Show.html").c_str()), 0);
  const RunResult replay = runZkp({"--replay", "game.zkj", "--frames", "-"}, "", dir);
  EXPECT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(replay.err, "");
  EXPECT_EQ(splitFrames(replay.out), faulted.frames);
  EXPECT_NE(access((dir + "/Show.html").c_str(), F_OK), 0);
  EXPECT_EQ(readFile(dir + "/game.zkj"), faulted.journal);

  // Resumed, the career goes on from the last answer before the show,
  // asked afresh: the rest of the uncut game's keys play it to its end.
  const std::size_t answer = faulted.frames.size() - 3;  // match 6's last answer
  ASSERT_TRUE(faulted.frames[answer].find(" answer ") != std::string::npos)
      << faulted.frames[answer];
  ASSERT_LT(answer, uncut.frames.size());
  EXPECT_EQ(faulted.frames[answer], uncut.frames[answer]);
  const std::string games = shortGameKeys();
  const std::string rest = games.substr(games.rfind("x\n"));
  writeFile(dir + "/rest.keys", rest);
  const RunResult r =
      runZkp({"--resume", "game.zkj", "--script", "rest.keys", "--frames", "-"}, "", dir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> frames = splitFrames(r.out);
  EXPECT_EQ(frames,
            std::vector<std::string>(uncut.frames.begin() + static_cast<std::ptrdiff_t>(answer),
                                     uncut.frames.end()));
  EXPECT_EQ(readFile(dir + "/Show.html"), uncut.card);

  // The journal keeps everything it had, the fault included, and takes
  // back the answer and what followed it.
  const std::string journal = readFile(dir + "/game.zkj");
  ASSERT_TRUE(journal.starts_with(faulted.journal));
  const std::vector<std::string> added = splitLines(journal.substr(faulted.journal.size()));
  ASSERT_FALSE(added.empty());
  EXPECT_TRUE(added[0].starts_with("back ")) << added[0];
  const std::size_t from = std::stoul(added[0].substr(5));
  ASSERT_LT(from, fault + 1);
  EXPECT_TRUE(lines[from - 1].ends_with(" x")) << lines[from - 1];
  EXPECT_EQ(gameLines(journal), gameLines(uncut.journal));

  // The career replays as one game to the uncut run's end.
  const RunResult again = runZkp({"--replay", "game.zkj", "--frames", "-"}, "", dir);
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(splitFrames(again.out).back(), uncut.frames.back());
}

// A journal whose last line is torn (cut short, or only its line feed) is
// refused with the way to repair it; --repair keeps the file as it was in
// FILE.torn, drops only that line and goes on, and refuses to run over a
// FILE.torn that exists already.
TEST(JournalTest, ATornLastLineIsRepairedOnlyWhenAsked) {
  const std::vector<std::string> lines = splitLines(uncut().journal);
  const std::size_t cut = 60;
  const std::string whole = joined(lines, 0, cut);
  struct Case {
    std::string torn;
    std::string why;
  };
  const Case cases[] = {
      {whole + lines[cut].substr(0, lines[cut].size() / 2),
       "the line is cut short: it has no line end"},
      {whole + "\n", "the last line is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string& torn = c.torn;
    const std::string dir = makeTempDir();
    writeFile(dir + "/c.zkj", torn);
    writeFile(dir + "/rest.keys", keysOf(lines, cut));

    const RunResult refused = runZkp({"--resume", "c.zkj", "--script", "rest.keys"}, "", dir);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "zkp: c.zkj:" + std::to_string(cut + 1) + ": " + c.why +
                               " (torn by a crash?); "
                               "to drop that line and go on, use --resume 'c.zkj' --repair, which "
                               "keeps the journal as it is in 'c.zkj.torn'\n");
    EXPECT_EQ(readFile(dir + "/c.zkj"), torn);

    const RunResult r = runZkp(
        {"--resume", "c.zkj", "--repair", "--script", "rest.keys", "--frames", "-"}, "", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readFile(dir + "/c.zkj.torn"), torn);
    EXPECT_EQ(withoutSessions(readFile(dir + "/c.zkj")), withoutSessions(uncut().journal));
    EXPECT_EQ(splitFrames(r.out).back(), uncut().frames.back());

    // A second repair would overwrite the kept original: refused.
    writeFile(dir + "/c.zkj", torn);
    const RunResult again =
        runZkp({"--resume", "c.zkj", "--repair", "--script", "rest.keys"}, "", dir);
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.err,
              "zkp: 'c.zkj.torn' exists already: move it away to repair 'c.zkj' (nothing was "
              "changed)\n");
    EXPECT_EQ(readFile(dir + "/c.zkj"), torn);
    EXPECT_EQ(readFile(dir + "/c.zkj.torn"), torn);
  }
}

// A journal that reaches the file size limit (ulimit -f) ends the run as a
// full disk does: one line naming the journal, status 2, and a journal
// that ends with a whole line and replays.
TEST(JournalTest, AJournalPastTheFileSizeLimitEndsTheRunWithOneLine) {
  const std::string dir = makeTempDir();
  writeFile(dir + "/game.keys", shortGameKeys());
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 1500;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const RunResult r =
      runZkp({"--script", "game.keys", "--clock", kClock, "--journal", "game.zkj"}, "", dir);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "zkp: game.zkj: writing the journal failed: File too large\n");
  const std::string journal = readFile(dir + "/game.zkj");
  EXPECT_LE(journal.size(), 1500u);
  ASSERT_TRUE(journal.ends_with("\n"));
  EXPECT_TRUE(withoutSessions(uncut().journal).starts_with(withoutSessions(journal)));
  EXPECT_EQ(runZkp({"--replay", "game.zkj"}, "", dir).status, 0);
}

// Bytes of a file or a file name reach the diagnostic as escapes, never as
// the terminal's own controls.
TEST(JournalTest, DiagnosticsShowHostileBytesAsEscapes) {
  const std::string dir = makeTempDir();
  writeFile(dir + "/osc.zkj", "zkp-journal \x1b]2;owned\x07 clock local\n");
  const RunResult header = runZkp({"--replay", "osc.zkj"}, "", dir);
  EXPECT_EQ(header.status, 2);
  EXPECT_EQ(header.err,
            "zkp: osc.zkj:1: journal version '\\e]2;owned\\x07' is not known here (this zkp "
            "reads version 1)\n");
  const RunResult name = runZkp({"--script", "\x1b[2J\xe2\x80\xaekeys"}, "", dir);
  EXPECT_EQ(name.status, 2);
  EXPECT_TRUE(name.err.starts_with("zkp: cannot read key script '\\e[2J\\u202ekeys': "))
      << name.err;
}

// Two games of one journal at once would interleave their keys: while one
// runs, a second is refused with one line naming the journal and the
// process that holds it, and the journal is left as it was.
TEST(JournalTest, ASecondGameOfARunningJournalIsRefused) {
  const std::vector<std::string> lines = splitLines(uncut().journal);
  const std::size_t cut = 60;
  const std::string dir = makeTempDir();
  const std::string head = joined(lines, 0, cut);
  writeFile(dir + "/c.zkj", head);
  writeFile(dir + "/rest.keys", keysOf(lines, cut));
  ASSERT_EQ(mkfifo((dir + "/frames").c_str(), 0644), 0);
  // The first game holds the journal, then waits for a reader of its frames.
  const pid_t first = fork();
  if (first == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    execl(zkpBinary(), zkpBinary(), "--resume", "c.zkj", "--script", "rest.keys", "--frames",
          "frames", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(first, 0);
  const int probe = open((dir + "/c.zkj").c_str(), O_RDONLY);
  ASSERT_GE(probe, 0);
  struct flock held {};
  for (int i = 0; i < 1000; ++i) {
    held = {};
    held.l_type = F_RDLCK;
    held.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(probe, F_GETLK, &held), 0);
    if (held.l_type != F_UNLCK) break;
    usleep(10000);
  }
  close(probe);
  ASSERT_NE(held.l_type, F_UNLCK) << "the first game never held the journal";
  EXPECT_EQ(held.l_pid, first);

  const RunResult second = runZkp({"--resume", "c.zkj", "--script", "rest.keys"}, "", dir);
  EXPECT_EQ(second.status, 2);
  EXPECT_EQ(second.err, "zkp: the journal 'c.zkj' is in use by another game (process " +
                            std::to_string(first) +
                            "); one journal goes with one game at a time\n");
  EXPECT_EQ(readFile(dir + "/c.zkj"), head);

  // The first game plays on to its end once its frames are read.
  const std::string frames = readFile(dir + "/frames");
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(splitFrames(frames).back(), uncut().frames.back());
  EXPECT_EQ(withoutSessions(readFile(dir + "/c.zkj")), withoutSessions(uncut().journal));
}

// An input that cannot be read gives one line and status 2 before the game
// starts, however it fails: never a crash, never a read without end.
TEST(JournalTest, AnInputThatCannotBeReadIsRefusedWithOneLine) {
  const std::string dir = makeTempDir();
  struct Case {
    std::vector<std::string> args;
    std::string error;  // the start of the error line
  };
  const std::vector<Case> cases = {
      {{"--script", dir}, "zkp: cannot read key script '" + dir + "': Is a directory"},
      {{"--script", "/proc/self/mem"}, "zkp: cannot read key script '/proc/self/mem': "},
      {{"--script", "/dev/zero"},
       "zkp: cannot read key script '/dev/zero': it is longer than 64 MB"},
      {{"--resume", "/dev/full"},
       "zkp: /dev/full: cannot go on with the journal: it is not a regular file"},
      {{"--replay", "/dev/zero"}, "zkp: /dev/zero:1: the line is too long"},
      {{"--resume", dir}, "zkp: " + dir + ": cannot read the journal: Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const RunResult r = runZkp(c.args, "", dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with(c.error)) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // Standard input that is a directory is no empty script.
  const std::string command =
      "cd '" + dir + "' && '" + zkpBinary() + "' --script - < . > out 2> err; echo $? > status";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(readFile(dir + "/status"), "2\n");
  EXPECT_EQ(readFile(dir + "/err"), "zkp: cannot read key script '-': Is a directory\n");
  EXPECT_EQ(readFile(dir + "/out"), "");
}

// Frames or a cast that cannot all be written end the run with one line
// naming the file and status 2: a full device, a closed standard output,
// a pipe whose reader has gone.
TEST(JournalTest, AnOutputThatCannotBeWrittenEndsTheRunWithOneLine) {
  const std::string dir = makeTempDir();
  writeFile(dir + "/game.keys", shortGameKeys());
  if (access("/dev/full", W_OK) == 0) {
    for (const char* option : {"--frames", "--cast"}) {
      SCOPED_TRACE(option);
      const RunResult r =
          runZkp({"--script", "game.keys", option, "/dev/full", "--journal", "g.zkj"}, "", dir);
      EXPECT_EQ(r.status, 2);
      EXPECT_TRUE(r.err.starts_with("zkp: /dev/full: writing the ")) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      // The game's own journal is whole and replays.
      const std::string journal = readFile(dir + "/g.zkj");
      EXPECT_TRUE(journal.ends_with("\n"));
      EXPECT_EQ(runZkp({"--replay", "g.zkj"}, "", dir).status, 0);
      std::remove((dir + "/g.zkj").c_str());
    }
  }
  // Standard output closed, and a pipe whose reader is gone before the
  // game starts: its first write fails, however fast the game and however
  // little it writes (a reader that leaves later may find every frame
  // already taken by the pipe).
  for (const char* output : {"closed", "pipe"}) {
    SCOPED_TRACE(output);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    close(pipeEnds[0]);
    const pid_t game = fork();
    if (game == 0) {
      const int err = open((dir + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (chdir(dir.c_str()) != 0 || err < 0 || dup2(err, 2) < 0) _exit(126);
      if (std::string(output) == "pipe" ? dup2(pipeEnds[1], 1) < 0 : close(1) != 0) _exit(126);
      close(err);
      close(pipeEnds[1]);
      execl(zkpBinary(), zkpBinary(), "--script", "game.keys", "--frames", "-",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeEnds[1]);
    ASSERT_GT(game, 0);
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::string err = readFile(dir + "/err");
    EXPECT_TRUE(err.starts_with("zkp: standard output: writing the frames failed")) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // No file of the game took the place of the closed output.
    EXPECT_EQ(readFile(dir + "/Show.html").find("=== frame"), std::string::npos);
  }
}

// An output that is the journal, the key script or another output is
// refused before anything is written, however it is named: another
// spelling, a link, a chain of links, a link to a file yet to be made. The
// files are left as they were and none is made.
TEST(JournalTest, AnOutputThatIsAnotherFileOfTheRunIsRefused) {
  const std::string dir = makeTempDir();
  writeFile(dir + "/c.zkj", uncut().journal);
  writeFile(dir + "/keys", "Ace\n");
  for (auto [target, link] : {std::pair{"c.zkj", "link.zkj"},
                              {"a.out", "b.lnk"},
                              {"Show.html", "fr"},
                              {"fr", "fr2"},
                              {"new.zkj", "fr.lnk"}}) {
    ASSERT_EQ(symlink(target, (dir + "/" + link).c_str()), 0);
  }
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"--resume", "c.zkj", "--frames", "c.zkj"},
       "zkp: the journal 'c.zkj' and the frames 'c.zkj' are one file"},
      {{"--resume", "c.zkj", "--cast", "./link.zkj"},
       "zkp: the journal 'c.zkj' and the cast './link.zkj' are one file"},
      {{"--resume", "c.zkj", "--script", "link.zkj"},
       "zkp: the journal 'c.zkj' and the key script 'link.zkj' are one file"},
      {{"--script", "keys", "--frames", "keys"},
       "zkp: the key script 'keys' and the frames 'keys' are one file"},
      {{"--script", "keys", "--frames", "out", "--cast", "./out"},
       "zkp: the frames 'out' and the cast './out' are one file"},
      {{"--script", "keys", "--frames", "a.out", "--cast", "b.lnk"},
       "zkp: the frames 'a.out' and the cast 'b.lnk' are one file"},
      {{"--script", "keys", "--frames", "Show.html"},
       "zkp: the frames 'Show.html' and the card file 'Show.html' are one file"},
      {{"--script", "keys", "--frames", "fr2"},
       "zkp: the frames 'fr2' and the card file 'Show.html' are one file"},
      {{"--script", "keys", "--journal", "new.zkj", "--frames", "new.zkj"},
       "zkp: the journal 'new.zkj' and the frames 'new.zkj' are one file"},
      {{"--script", "/dev/null", "--journal", "new.zkj", "--frames", "fr.lnk"},
       "zkp: the journal 'new.zkj' and the frames 'fr.lnk' are one file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const RunResult r = runZkp(c.args, "", dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.starts_with(c.error)) << r.err;
    EXPECT_EQ(readFile(dir + "/c.zkj"), uncut().journal);
    EXPECT_EQ(readFile(dir + "/keys"), "Ace\n");
    for (const char* made : {"new.zkj", "out", "a.out", "Show.html"}) {
      EXPECT_NE(access((dir + "/" + made).c_str(), F_OK), 0) << made;
    }
  }
  // The card file is an output too, of the runs that write one.
  std::filesystem::remove(dir + "/fr");
  ASSERT_EQ(symlink("c.zkj", (dir + "/Show.html").c_str()), 0);
  const RunResult linked = runZkp({"--resume", "c.zkj", "--script", "keys"}, "", dir);
  EXPECT_EQ(linked.status, 2);
  EXPECT_TRUE(
      linked.err.starts_with("zkp: the journal 'c.zkj' and the card file 'Show.html' are one file"))
      << linked.err;
  EXPECT_EQ(readFile(dir + "/c.zkj"), uncut().journal);
  // A replay writes none: its frames may go where a card would.
  const RunResult replay = runZkp({"--replay", "c.zkj", "--frames", "fr2"}, "", dir);
  EXPECT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(splitFrames(readFile(dir + "/fr")), uncut().frames);
}

// A run refused as its files are made takes back those it made and leaves
// the others as they were: no frames emptied for a journal that exists.
TEST(JournalTest, ARefusedRunLeavesEveryFileAsItWas) {
  const std::string dir = makeTempDir();
  writeFile(dir + "/c.zkj", uncut().journal);
  writeFile(dir + "/keys", "Ace\n");
  writeFile(dir + "/old.txt", "kept\n");
  const std::vector<std::vector<std::string>> cases = {
      {"--script", "keys", "--journal", "c.zkj", "--frames", "new.txt", "--cast", "old.txt"},
      {"--script", "keys", "--frames", "new.txt", "--cast", "no/such/dir/x.cast"},
      {"--script", "keys", "--frames", "old.txt", "--cast", "no/such/dir/x.cast"},
      {"--script", "keys", "--journal", "new.zkj", "--frames", "new.txt", "--cast", "no/x.cast"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[3] + " " + args[5]);
    const RunResult r = runZkp(args, "", dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(readFile(dir + "/old.txt"), "kept\n");
    EXPECT_EQ(readFile(dir + "/c.zkj"), uncut().journal);
    EXPECT_FALSE(std::filesystem::exists(dir + "/new.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/new.zkj"));
  }
}

// A journal named by a link to nothing is told as such, naming the file it
// would be, whether it is to be made, resumed or replayed; nothing is made.
TEST(JournalTest, AJournalThatIsADanglingLinkIsToldAsSuch) {
  const std::string dir = makeTempDir();
  writeFile(dir + "/keys", "Ace\n");
  ASSERT_EQ(symlink("gone.zkj", (dir + "/dl.zkj").c_str()), 0);
  ASSERT_EQ(symlink("dl.zkj", (dir + "/dl2.zkj").c_str()), 0);
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--script", "keys", "--journal", "dl.zkj"},
       "zkp: the journal 'dl.zkj' is a dangling symbolic link to 'gone.zkj'; "},
      {{"--script", "keys", "--journal", "dl2.zkj"},
       "zkp: the journal 'dl2.zkj' is a dangling symbolic link to 'gone.zkj'; "},
      {{"--resume", "dl.zkj", "--script", "keys"},
       "zkp: dl.zkj: cannot read the journal: it is a dangling symbolic link to 'gone.zkj'\n"},
      {{"--replay", "dl2.zkj"},
       "zkp: dl2.zkj: cannot read the journal: it is a dangling symbolic link to 'gone.zkj'\n"},
  };
  for (const auto& [args, error] : cases) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const RunResult r = runZkp(args, "", dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.starts_with(error)) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir + "/gone.zkj"));
  }
}

struct BadJournal {
  std::string name;
  std::string bytes;  // the journal; "<dir>" for a directory, "<none>" for no file
  std::string where;  // what follows "zkp: bad.zkj" on the error line
};

std::vector<BadJournal> badJournals() {
  const std::vector<std::string> lines = splitLines(uncut().journal);
  const std::string all = uncut().journal;
  // The first reading that comes right before a key: without it, the game
  // reads the clock where the journal has that key.
  std::size_t reading = 0;
  while (!(lines[reading].starts_with("clock ") && lines[reading + 1].starts_with("key "))) {
    ++reading;
  }
  std::vector<std::string> corrupt = lines;
  corrupt[9] = "key 12:00:00.63 <Nope>";
  std::vector<std::string> noReading = lines;
  noReading.erase(noReading.begin() + static_cast<std::ptrdiff_t>(reading));
  const std::string n = std::to_string(lines.size());
  std::string crlf;
  for (const std::string& line : lines) crlf += line + "\r\n";
  return {
      {"missing", "<none>", ": cannot read the journal: No such file"},
      {"directory", "<dir>", ": cannot read the journal: Is a directory"},
      {"empty", "", ":1: the journal is empty"},
      {"foreign", "ZKP Monday Blitz\r\n", ":1: not a zkp journal"},
      {"version", "zkp-journal 2 clock local\n" + joined(lines, 1, lines.size()),
       ":1: journal version '2'"},
      {"truncated", all.substr(0, all.size() - 1), ":" + n + ": the line is cut short"},
      {"empty last line", all + "\n",
       ":" + std::to_string(lines.size() + 1) + ": the last line is empty"},
      {"CR LF line ends", crlf, ":1: a stray carriage return"},
      {"corrupt", joined(corrupt, 0, corrupt.size()), ":10: not a journal event"},
      {"reading for a key",
       joined(lines, 0, 2) + "clock 12:00:00.00\n" + joined(lines, 2, lines.size()),
       ":3: the game waits for a key here, but the journal has a clock reading"},
      {"key for a reading", joined(noReading, 0, noReading.size()),
       ":" + std::to_string(reading + 1) +
           ": the game reads the clock here, but the journal has a key"},
      {"after the end", all + "key 12:00:09.00 k\n",
       ":" + std::to_string(lines.size() + 1) + ": the journal goes on after the game has ended"},
  };
}

// A bad journal gives one line naming it and its line, status 2, and is
// left exactly as it was, whether resumed or replayed.
TEST(JournalTest, ABadJournalIsRefusedByItsLineAndLeftAsItWas) {
  const std::string dir = makeTempDir();
  writeFile(dir + "/none.keys", "");
  for (const BadJournal& c : badJournals()) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--resume", "bad.zkj", "--script", "none.keys"},
          std::vector<std::string>{"--replay", "bad.zkj", "--frames", "frames"}}) {
      SCOPED_TRACE(c.name + " with " + args[0]);
      const bool isFile = c.bytes != "<dir>" && c.bytes != "<none>";
      std::filesystem::remove_all(dir + "/bad.zkj");
      if (c.bytes == "<dir>") std::filesystem::create_directory(dir + "/bad.zkj");
      if (isFile) writeFile(dir + "/bad.zkj", c.bytes);
      const RunResult r = runZkp(args, "", dir);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err.rfind("zkp: bad.zkj" + c.where, 0), 0u) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      if (isFile) {
        EXPECT_EQ(readFile(dir + "/bad.zkj"), c.bytes);
      }
    }
  }
}

TEST(JournalTest, RefusesToOverwriteAJournalOrMixItsOptions) {
  const std::string dir = makeTempDir();
  writeFile(dir + "/game.keys", shortGameKeys());
  writeFile(dir + "/game.zkj", uncut().journal);
  const RunResult exists = runZkp({"--script", "game.keys", "--journal", "game.zkj"}, "", dir);
  EXPECT_EQ(exists.status, 2);
  EXPECT_NE(exists.err.find("--resume 'game.zkj'"), std::string::npos) << exists.err;
  EXPECT_EQ(readFile(dir + "/game.zkj"), uncut().journal);

  const std::vector<std::vector<std::string>> refused = {
      {"--journal", "new.zkj", "--resume", "game.zkj"},
      {"--replay", "game.zkj", "--resume", "game.zkj"},
      {"--replay", "game.zkj", "--script", "game.keys"},
      {"--replay", "game.zkj", "--clock", kClock},
      {"--script", "game.keys", "--speed", "2"},
      {"--replay", "game.zkj", "--speed", "0"},
      {"--resume", "game.zkj", "--script", "game.keys", "--clock", "12:00:00.00+8"},
      {"--script", "game.keys", "--journal", "no/such/dir/new.zkj"},
      {"--script", "game.keys", "--cast", "no/such/dir/game.cast"},
  };
  for (const auto& args : refused) {
    SCOPED_TRACE(args[2] + " " + args[3]);
    const RunResult r = runZkp(args, "", dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_EQ(readFile(dir + "/game.zkj"), uncut().journal);
  EXPECT_FALSE(std::filesystem::exists(dir + "/new.zkj"));
  // A journal is made only for a run that starts: with no terminal there
  // is none, and the journal is not left behind.
  EXPECT_EQ(runZkp({"--journal", "new.zkj"}, "", dir).status, 2);
  EXPECT_FALSE(std::filesystem::exists(dir + "/new.zkj"));
}

}  // namespace
}  // namespace zkp::testing
