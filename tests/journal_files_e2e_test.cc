// The journal's own files, beside the game: where a journal read from a
// pipe is kept while it is replayed, and a journal that can be read but not
// written, to go on with.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e.h"

namespace zkp::testing {
namespace {

// The entries of a directory, "." and ".." aside.
std::vector<std::string> entriesOf(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  return names;
}

// `zkp --replay -` with `journal` on a pipe that stays open until wait(),
// and TMPDIR as `tmpdir` says (unset where nullopt); standard error in
// `dir`/err.
class PipedReplay {
 public:
  PipedReplay(const std::string& dir, const std::optional<std::string>& tmpdir,
              const std::string& journal) {
    int ends[2];
    if (pipe(ends) != 0) return;
    // In the pipe before the replay starts, so that no write meets a
    // replay that has already ended.
    if (write(ends[1], journal.data(), journal.size()) != static_cast<ssize_t>(journal.size())) {
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      const int err = open((dir + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int out = open("/dev/null", O_WRONLY);
      if (err < 0 || out < 0 || dup2(ends[0], 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
        _exit(126);
      }
      close(ends[0]);
      close(ends[1]);
      if (tmpdir) {
        setenv("TMPDIR", tmpdir->c_str(), 1);
      } else {
        unsetenv("TMPDIR");
      }
      execl(zkpBinary(), zkpBinary(), "--replay", "-", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ends[0]);
    in_ = ends[1];
  }
  ~PipedReplay() { wait(); }

  // The files the running replay holds open, as /proc names them.
  std::vector<std::string> openFiles() const {
    std::vector<std::string> files;
    const std::string fds = "/proc/" + std::to_string(pid_) + "/fd";
    for (const std::string& fd : entriesOf(fds)) {
      char target[4096];
      std::string link = fds;
      link += "/";
      link += fd;
      const ssize_t n = readlink(link.c_str(), target, sizeof target);
      if (n > 0) files.emplace_back(target, static_cast<std::size_t>(n));
    }
    return files;
  }
  // Ends the input and gives the exit status.
  int wait() {
    if (in_ >= 0) close(in_);
    in_ = -1;
    if (pid_ > 0 && waitpid(pid_, &status_, 0) == pid_) pid_ = -1;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int status_ = 0;
};

std::string shortJournal(const std::string& dir) {
  EXPECT_EQ(runZkp({"--script", "-", "--journal", "game.zkj", "--clock", "12:00:00.00+7"},
                   "Ace\n\n5\n", dir)
                .status,
            0);
  return readFile(dir + "/game.zkj");
}

// The journal is kept, as it is read, in a file without a name in TMPDIR:
// the running replay holds it there, and nothing is left when it ends.
TEST(JournalSpoolTest, AJournalFromAPipeIsKeptInTmpdir) {
  const std::string dir = makeTempDir();
  const std::string journal = shortJournal(dir);
  const std::string tmp = dir + "/tmp";
  ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
  PipedReplay replay(dir, tmp, journal);
  bool held = false;
  for (int i = 0; i < 500 && !held; ++i) {
    for (const std::string& file : replay.openFiles()) held = held || file.starts_with(tmp + "/");
    if (!held) usleep(10000);
  }
  EXPECT_TRUE(held) << "the replay holds no file in TMPDIR";
  EXPECT_EQ(entriesOf(tmp), std::vector<std::string>{});  // it has no name there
  EXPECT_EQ(replay.wait(), 0) << readFile(dir + "/err");
  EXPECT_EQ(readFile(dir + "/err"), "");
  EXPECT_EQ(entriesOf(tmp), std::vector<std::string>{});
}

// TMPDIR unset or empty is /tmp; a TMPDIR that cannot be used is named.
TEST(JournalSpoolTest, ATmpdirThatCannotBeUsedIsNamed) {
  const std::string dir = makeTempDir();
  const std::string journal = shortJournal(dir);
  struct Case {
    std::optional<std::string> tmpdir;
    std::string error;  // empty: the replay goes well
  };
  const std::string refused = "zkp: -: cannot keep the journal read from standard input in ";
  const std::vector<Case> cases = {
      {std::nullopt, ""},
      {"", ""},
      {dir + "/none", refused + "TMPDIR '" + dir + "/none': No such file or directory\n"},
      {dir + "/game.zkj", refused + "TMPDIR '" + dir + "/game.zkj': Not a directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tmpdir.value_or("unset"));
    PipedReplay replay(dir, c.tmpdir, journal);
    EXPECT_EQ(replay.wait(), c.error.empty() ? 0 : 2);
    EXPECT_EQ(readFile(dir + "/err"), c.error);
  }
}

// In the child, before the binary starts: file modes hold for root too
// (root keeps no right to write over them).
bool modesHold() {
  return geteuid() != 0 || (prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) == 0 &&
                            prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) == 0);
}

// In the child: `dir` is seen through a read-only mount of its own, in a
// mount namespace of the child's (where the user may make one).
bool readOnlyMount(const std::string& dir) {
  if (unshare(CLONE_NEWNS) != 0) {
    // An unprivileged user may still have a user namespace of their own.
    const std::string uid = std::to_string(geteuid()), gid = std::to_string(getegid());
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << uid + " " + uid + " 1";
    std::ofstream("/proc/self/gid_map") << gid + " " + gid + " 1";
  }
  return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
         mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0 &&
         chdir(dir.c_str()) == 0;  // the working directory, through the new mount
}

// A journal that can be read but not written cannot be gone on with, and
// says so (not that it cannot be read), naming what still reads it; it is
// left as it was. One that cannot be read either cannot be read.
TEST(ReadOnlyJournalTest, ResumingOneThatCannotBeWrittenSaysSo) {
  const std::string readOnly =
      "zkp: game.zkj: cannot go on with the journal: it cannot be written (";
  const std::string replay = "); --replay 'game.zkj' only reads it\n";
  struct Case {
    const char* name;
    mode_t mode;
    bool mounted;  // on a read-only mount
    std::string error;
  };
  const Case cases[] = {
      {"mode 0444", 0444, false, readOnly + "Permission denied" + replay},
      {"mode 0000", 0, false, "zkp: game.zkj: cannot read the journal: Permission denied\n"},
      {"a read-only file system", 0644, true, readOnly + "Read-only file system" + replay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = makeTempDir();
    const std::string journal = shortJournal(dir);
    ASSERT_EQ(chmod((dir + "/game.zkj").c_str(), c.mode), 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--resume", "game.zkj", "--script", "/dev/null"},
          std::vector<std::string>{"--resume", "game.zkj", "--repair", "--script", "/dev/null"}}) {
      SCOPED_TRACE(args.size());
      const RunResult r = runZkpWithOutput(
          args, "", dir, "/dev/null", [&] { return c.mounted ? readOnlyMount(dir) : modesHold(); });
      // The read-only mount comes last: nothing else is passed over.
      if (r.status == 125) GTEST_SKIP() << "cannot make " << c.name << " here";
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, c.error);
      chmod((dir + "/game.zkj").c_str(), 0644);
      EXPECT_EQ(readFile(dir + "/game.zkj"), journal);
      chmod((dir + "/game.zkj").c_str(), c.mode);
    }
  }
}

}  // namespace
}  // namespace zkp::testing
