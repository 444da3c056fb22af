/*
 * Tests the journal on disk from both sides: making, locking, appending to and discarding a file,
 * and loading one and replaying it as a stream. The tests use real files in a directory of their
 * own and compare exact file text or parts of error lines, so a change of wording in those
 * messages shows up here. Failures are provoked through the system itself, with a file size limit,
 * a second process and a pipe put in place of standard input. What a test changes for the whole
 * process, such as that limit or standard input, it puts back before it goes on.
 */
#include "replay/journal_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zkp {
namespace {

namespace fs = std::filesystem;

// Opens the file anew on each call, so it sees what has reached the file while a writer still has
// it open. Closing that stream also drops any fcntl lock this process has on the file, so it must
// not be called where a test still relies on the lock.
std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces whatever the file held. The temporary stream is closed at the end of the statement, so
// the text is in the file before the next line runs.
void writeText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class JournalFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("zkp_journal_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    path_ = (dir_ / "career.zkj").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  std::string path_;
};

// Every event the stream gives, from its first.
std::vector<JournalEvent> drained(JournalEvents& events) {
  std::vector<JournalEvent> all;
  // Starting over makes the result independent of what was read before, so a stream can be drained
  // repeatedly.
  events.restart();
  while (std::optional<JournalEvent> e = events.next()) all.push_back(*e);
  return all;
}

// The stream of a journal that loads; null, with the error, for one that
// does not.
std::unique_ptr<JournalStream> loaded(
    std::variant<std::unique_ptr<JournalStream>, std::string> result) {
  // The failure added here does not end the test, so callers must check for null before using the
  // stream.
  if (const auto* error = std::get_if<std::string>(&result)) {
    ADD_FAILURE() << *error;
    return nullptr;
  }
  return std::get<std::unique_ptr<JournalStream>>(std::move(result));
}

const JournalEvent kKey{JournalEvent::Kind::Key, {12, 0, 0, 7}, Key::character(U'A')};
const JournalEvent kReading{JournalEvent::Kind::Clock, {12, 0, 0, 14}, {}};

TEST_F(JournalFileTest, ANewJournalHasItsHeaderAndEachEventAsItHappens) {
  auto created = JournalWriter::create(
      path_, JournalHeader{ScriptClockSetting{{12, 0, 0, 0}, 7}, std::nullopt});
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<JournalWriter>>(created));
  auto& writer = std::get<std::unique_ptr<JournalWriter>>(created);
  EXPECT_EQ(fileText(path_), "zkp-journal 1 clock 12:00:00.00+7\n");
  ASSERT_TRUE(writer->record(kKey));
  // On disk at once, before the writer is done with.
  EXPECT_EQ(fileText(path_), "zkp-journal 1 clock 12:00:00.00+7\nkey 12:00:00.07 A\n");
  ASSERT_TRUE(writer->record(kReading));
  writer.reset();
  const auto stream = loaded(loadJournal(path_));
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(drained(*stream), (std::vector<JournalEvent>{kKey, kReading}));
}

TEST_F(JournalFileTest, AnExistingFileIsNeverOverwritten) {
  writeText(path_, "my career\n");
  const auto created = JournalWriter::create(path_, JournalHeader{});
  ASSERT_TRUE(std::holds_alternative<std::string>(created));
  const std::string& error = std::get<std::string>(created);
  EXPECT_NE(error.find("exists already"), std::string::npos) << error;
  EXPECT_NE(error.find("--resume '" + path_ + "'"), std::string::npos) << error;
  EXPECT_EQ(fileText(path_), "my career\n");

  const auto nowhere = JournalWriter::create((dir_ / "no" / "such").string(), JournalHeader{});
  ASSERT_TRUE(std::holds_alternative<std::string>(nowhere));
  EXPECT_NE(std::get<std::string>(nowhere).find("No such file"), std::string::npos);
}

// Locks the journal and moves the lock into the writer, which then owns the descriptor; the
// emptied LockedJournal closes nothing.
std::unique_ptr<JournalWriter> appendTo(const std::string& path) {
  auto locked = LockedJournal::lock(path);
  if (auto* error = std::get_if<std::string>(&locked)) {
    ADD_FAILURE() << *error;
    return nullptr;
  }
  return JournalWriter::appendTo(path, std::get<LockedJournal>(std::move(locked)));
}

TEST_F(JournalFileTest, AJournalGoneOnWithIsTouchedOnlyAtItsFirstNewEvent) {
  const std::string before = "zkp-journal 1 clock local\nkey 12:00:00.07 A\n";
  writeText(path_, before);
  auto writer = appendTo(path_);
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(fileText(path_), before);
  ASSERT_TRUE(writer->record(kReading));
  EXPECT_EQ(fileText(path_), before + "clock 12:00:00.14\n");
}

// The limit is set to the 26 bytes the file already has, so the first byte of the new line is
// refused. SIGXFSZ has to be ignored, since by default it would kill the process before write
// could return an error.
TEST_F(JournalFileTest, AFailedWriteIsReportedAndRefusesEveryLaterEvent) {
  const std::string before = "zkp-journal 1 clock local\n";
  writeText(path_, before);
  auto writer = appendTo(path_);
  ASSERT_NE(writer, nullptr);
  // The file may grow no further: the write fails with EFBIG.
  const auto old = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  // Only the soft limit is lowered; with the hard limit untouched, the old value can be restored
  // without privileges.
  rlimit small = limit;
  small.rlim_cur = before.size();
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  EXPECT_FALSE(writer->record(kKey));
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  std::signal(SIGXFSZ, old);
  EXPECT_NE(writer->error().find(": writing the journal failed: File too large"), std::string::npos)
      << writer->error();
  // The size limit is already lifted here, so this refusal comes from the writer's own failed
  // state and not from the system.
  EXPECT_FALSE(writer->record(kKey));  // failed for good
  EXPECT_EQ(fileText(path_), before);
}

// One game of a journal at a time: the lock is taken by the first and
// refused, naming that process, to a second (here another process, since
// fcntl locks are the process's own).
TEST_F(JournalFileTest, AJournalIsLockedByOneGameAtATime) {
  const auto missing = LockedJournal::lock((dir_ / "missing").string());
  ASSERT_TRUE(std::holds_alternative<std::string>(missing));
  EXPECT_NE(std::get<std::string>(missing).find("No such file"), std::string::npos);
  // The device opens for reading and writing without trouble, so it is the file type check that
  // turns it away.
  const auto device = LockedJournal::lock("/dev/null");
  ASSERT_TRUE(std::holds_alternative<std::string>(device));
  EXPECT_NE(std::get<std::string>(device).find("not a regular file"), std::string::npos);

  writeText(path_, "zkp-journal 1 clock local\n");
  auto held = LockedJournal::lock(path_);
  ASSERT_TRUE(std::holds_alternative<LockedJournal>(held)) << std::get<std::string>(held);
  int pipes[2];
  ASSERT_EQ(pipe(pipes), 0);
  // A child does not inherit fcntl locks, so its attempt meets the parent's lock as a stranger's
  // would.
  const pid_t child = fork();
  if (child == 0) {
    const auto second = LockedJournal::lock(path_);
    const std::string text =
        std::holds_alternative<std::string>(second) ? std::get<std::string>(second) : "locked";
    // _exit ends the child at once, without running the rest of the tests or the parent's cleanup
    // in it.
    if (write(pipes[1], text.data(), text.size()) < 0) _exit(1);
    _exit(0);
  }
  // While the parent kept this end open, the read loop below would never see the end of the pipe.
  close(pipes[1]);
  std::string got;
  char buffer[512];
  for (ssize_t n; (n = read(pipes[0], buffer, sizeof buffer)) > 0;) got.append(buffer, n);
  close(pipes[0]);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(got, "zkp: the journal '" + path_ + "' is in use by another game (process " +
                     std::to_string(getpid()) + "); one journal goes with one game at a time");
}

TEST_F(JournalFileTest, DiscardTakesBackAJournalJustMade) {
  auto created = JournalWriter::create(path_, JournalHeader{});
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<JournalWriter>>(created));
  std::get<std::unique_ptr<JournalWriter>>(created)->discard();
  EXPECT_FALSE(fs::exists(path_));
}

TEST_F(JournalFileTest, LoadingNamesTheFileAndTheLine) {
  writeText(path_, "zkp-journal 1 clock local\nkey 12:00:00.07 A\nkey 12:00:00.14 <Nope>\n");
  const auto bad = loadJournal(path_);
  ASSERT_TRUE(std::holds_alternative<std::string>(bad));
  EXPECT_EQ(std::get<std::string>(bad).rfind("zkp: " + path_ + ":3: ", 0), 0u)
      << std::get<std::string>(bad);
  // The missing file fails at open, while the directory opens for reading and fails only at the
  // first read; both must give the same kind of error line.
  for (const std::string& path : {(dir_ / "missing").string(), dir_.string()}) {
    const auto unreadable = loadJournal(path);
    ASSERT_TRUE(std::holds_alternative<std::string>(unreadable)) << path;
    EXPECT_EQ(std::get<std::string>(unreadable).rfind("zkp: " + path + ": cannot read", 0), 0u)
        << std::get<std::string>(unreadable);
  }
}

// Read again as a stream, a journal gives the game events that the whole
// journal gives: events taken back by back lines (one within another, one
// overlapping another) left out, each event with its line, as often as the
// run restarts it, from a file or a pipe on standard input alike; and no
// line written after the first reading.
TEST_F(JournalFileTest, TheStreamGivesTheGameEventsOfTheWholeJournal) {
  std::string text = "zkp-journal 1 clock 12:00:00.00+7\nsession 12:00:00.00\n";
  for (int i = 0; i < 3000; ++i) {
    if (i == 10) text += "back 5\n";  // line 13
    text += i % 3 == 0 ? "clock 12:00:00.07\n" : "key 12:00:00.07 A\n";
  }
  text += "back 40\nsession 12:01:00.00\nkey 12:01:00.07 <Enter>\nback 30\n";
  text += "key 12:02:00.00 B\nback 3002\nsession 12:03:00.00\nback 3000\nkey 12:04:00.00 C\n";
  const auto whole = parseJournal(text);
  ASSERT_TRUE(std::holds_alternative<JournalText>(whole));
  const std::vector<JournalEvent> expected = gameEvents(std::get<JournalText>(whole));
  ASSERT_EQ(expected.size(), 3u + 16 + 1);  // lines 2 to 4 and 14 to 29, and the last key

  writeText(path_, text);
  const auto stream = loaded(loadJournal(path_));
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->header(), std::get<JournalText>(whole).header);
  // Appended after loading, this key lies past the end the stream noted, so neither pass may give
  // it.
  std::ofstream(path_, std::ios::binary | std::ios::app) << "key 12:05:00.00 D\n";
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<JournalEvent> got = drained(*stream);
    ASSERT_EQ(got, expected);
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].line, expected[i].line) << i;
    // next() gives nothing both at the end and on a failure; only error() tells the two apart.
    EXPECT_FALSE(stream->error().has_value());
  }

  int pipes[2];
  ASSERT_EQ(pipe(pipes), 0);
  // A small journal fits in the pipe at once.
  const std::string small =
      "zkp-journal 1 clock local\nkey 12:00:00.07 A\nback 2\nclock 12:00:00.14\n";
  ASSERT_EQ(write(pipes[1], small.data(), small.size()), static_cast<ssize_t>(small.size()));
  // With the last write end closed, the loader meets the end of input instead of waiting for more.
  close(pipes[1]);
  const int savedInput = dup(STDIN_FILENO);
  dup2(pipes[0], STDIN_FILENO);
  close(pipes[0]);
  auto piped = loaded(loadJournal("-"));
  // Standard input is put back before the stream is drained, so both passes must come from the
  // temporary copy made while loading.
  dup2(savedInput, STDIN_FILENO);
  close(savedInput);
  ASSERT_NE(piped, nullptr);
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(drained(*piped),
              (std::vector<JournalEvent>{{JournalEvent::Kind::Clock, {12, 0, 0, 14}, {}}}));
  }
}

}  // namespace
}  // namespace zkp
