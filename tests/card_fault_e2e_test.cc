// The real binary meets a card file it cannot write: the run ends with the
// fault line, the closing key wait and exit status 0.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e.h"

namespace zkp::testing {
namespace {

constexpr uid_t kNobody = 65534;

// A new game, the hub's first choice and a card of empty answers: the show
// starts right after the last of them and opens the card.
const std::string kToTheShow = "Ace\n\n1\n" + std::string(15, '\n') + std::string(2, '\n');
// The six matches' key waits.
const std::string kSixMatches = "      ";

std::vector<std::string> rowsOf(const std::string& frame) {
  std::vector<std::string> rows;
  std::size_t at = frame.find('\n') + 1;
  while (at < frame.size()) {
    const std::size_t end = frame.find('\n', at);
    rows.push_back(frame.substr(at, end - at));
    at = end + 1;
  }
  return rows;
}

// The frame of the closing key wait, the one before the end frame.
std::string closingFrame(const RunResult& r) {
  const std::vector<std::string> frames = splitFrames(r.out);
  if (frames.size() < 2) return "";
  return frames[frames.size() - 2];
}

// Runs zkp in `dir` with the key script in `scriptPath` and frames on
// standard output, as user `uid` (the caller's own when it is the same).
RunResult runAs(uid_t uid, const std::string& scriptPath, const std::string& dir) {
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    close(out[1]);
    if (uid != geteuid()) {
      const gid_t gid = kNobody;
      if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(125);
    }
    if (chdir(dir.c_str()) != 0) _exit(126);
    execl(zkpBinary(), zkpBinary(), "--script", scriptPath.c_str(), "--frames", "-", "--clock",
          "12:00:00.00+7", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  RunResult result;
  char buf[65536];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
    result.out.append(buf, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// A fresh directory holding the key script, readable by everyone.
struct Stage {
  std::string dir = makeTempDir();
  std::string script = dir + "/keys";
  explicit Stage(const std::string& keys) {
    writeFile(script, keys);
    chmod(dir.c_str(), 0755);
    chmod(script.c_str(), 0644);
  }
};

TEST(CardFaultTest, DirectoryNamedShowHtmlEndsTheRunAtOpenCard) {
  Stage stage(kToTheShow + "x");
  ASSERT_EQ(mkdir((stage.dir + "/Show.html").c_str(), 0755), 0);
  const RunResult r = runAs(geteuid(), stage.script, stage.dir);
  EXPECT_EQ(r.status, 0);
  const std::vector<std::string> rows = rowsOf(closingFrame(r));
  ASSERT_EQ(rows.size(), 25u) << r.out;
  EXPECT_EQ(rows[0], "do you want the match to be a gimmick match (y/n)?");
  EXPECT_EQ(rows[1], "");
  EXPECT_EQ(rows[2], "Path/File access error in openCard");
  EXPECT_EQ(rows[3], "Hit any key to return to system");
  const std::string frame = closingFrame(r);
  EXPECT_EQ(frame.substr(0, frame.find('\n')).substr(frame.find(" key ")), " key 4,32");
  struct stat st {};
  ASSERT_EQ(stat((stage.dir + "/Show.html").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST(CardFaultTest, UnwritableDirectoryEndsTheRunAtOpenCard) {
  Stage stage(kToTheShow + "x");
  const uid_t uid = geteuid() == 0 ? kNobody : geteuid();
  ASSERT_EQ(chmod(stage.dir.c_str(), 0555), 0);
  // Root writes anywhere, so the run drops to user 65534.
  const RunResult r = runAs(uid, stage.script, stage.dir);
  if (r.status == 125) GTEST_SKIP() << "cannot switch to user 65534";
  if (r.status == 126) GTEST_SKIP() << "user 65534 cannot enter " << stage.dir;
  if (r.status == 127) GTEST_SKIP() << "user 65534 cannot run " << zkpBinary();
  EXPECT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> rows = rowsOf(closingFrame(r));
  ASSERT_EQ(rows.size(), 25u) << r.out;
  EXPECT_EQ(rows[2], "Permission denied in openCard");
  EXPECT_EQ(rows[3], "Hit any key to return to system");
  EXPECT_NE(access((stage.dir + "/Show.html").c_str(), F_OK), 0);
}

// The card is small enough to stay in the buffer until the show rating
// closes it, so the full device refuses it at closeCard.
TEST(CardFaultTest, FullDeviceEndsTheRunAtCloseCard) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no writable /dev/full here";
  Stage stage(kToTheShow + kSixMatches + "x");
  ASSERT_EQ(symlink("/dev/full", (stage.dir + "/Show.html").c_str()), 0);
  const RunResult r = runAs(geteuid(), stage.script, stage.dir);
  EXPECT_EQ(r.status, 0);
  const std::vector<std::string> rows = rowsOf(closingFrame(r));
  ASSERT_EQ(rows.size(), 25u) << r.out;
  EXPECT_EQ(rows[0], "ZKP Monday Blitz");
  EXPECT_EQ(rows[1].substr(0, 9), "rating = ");
  EXPECT_EQ(rows[2], "");
  EXPECT_EQ(rows[3], "Disk full in closeCard");
  EXPECT_EQ(rows[4], "Hit any key to return to system");
  // The aftermath stops at the fault: no rival line follows.
  for (const std::string& row : rows) EXPECT_EQ(row.find("QVR"), std::string::npos) << row;
}

// A full disk without a device: the file size limit (ulimit -f) stops the
// card's write as a full disk would, whether or not /dev/full is there.
TEST(CardFaultTest, TheFileSizeLimitEndsTheRunAsAFullDisk) {
  Stage stage(kToTheShow + kSixMatches + "x");
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 50;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const RunResult r = runAs(geteuid(), stage.script, stage.dir);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
  EXPECT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> rows = rowsOf(closingFrame(r));
  ASSERT_EQ(rows.size(), 25u) << r.out;
  EXPECT_EQ(rows[3], "Disk full in closeCard");
  EXPECT_EQ(rows[4], "Hit any key to return to system");
}

// A FIFO named Show.html with no reader would hold the game in open() for
// good: the first show meets a card fault at once instead.
TEST(CardFaultTest, AFifoWithNoReaderIsAFaultAtOpenCard) {
  Stage stage(kToTheShow + "x");
  ASSERT_EQ(mkfifo((stage.dir + "/Show.html").c_str(), 0644), 0);
  alarm(20);  // a hang fails the test rather than the whole run
  const RunResult r = runAs(geteuid(), stage.script, stage.dir);
  alarm(0);
  EXPECT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> rows = rowsOf(closingFrame(r));
  ASSERT_EQ(rows.size(), 25u) << r.out;
  EXPECT_EQ(rows[2], "Path/File access error in openCard");
  EXPECT_EQ(rows[3], "Hit any key to return to system");
}

}  // namespace
}  // namespace zkp::testing
