/*
 * Checks the journal's reading and writing against real files. Each test starts in an empty
 * directory of its own, makes or writes a journal there, and compares the file's exact text or the
 * start of an error line. Results are variants, so the tests assert which alternative came before
 * they take it out.
 */
#include "platform/journal_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zkp {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty text, so only a comparison with some text proves
// that the file is there.
std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stream is a temporary, closed at the end of the statement, so the text is in the file before
// the next step reads it.
void writeText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class JournalFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time apart; within one process the
    // tests run in turn and TearDown clears the directory between them.
    dir_ = fs::temp_directory_path() / ("zkp_journal_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    path_ = (dir_ / "career.zkj").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  std::string path_;
};

// The last number of a time is hundredths: 7 is written as ".07".
const JournalEvent kKey{JournalEvent::Kind::Key, {12, 0, 0, 7}, Key::character(U'A')};
const JournalEvent kReading{JournalEvent::Kind::Clock, {12, 0, 0, 14}, {}};

TEST_F(JournalFileTest, ANewJournalHasItsHeaderAndEachEventAsItHappens) {
  auto created = JournalWriter::create(path_, JournalHeader{ScriptClockSetting{{12, 0, 0, 0}, 7}});
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<JournalWriter>>(created));
  auto& writer = std::get<std::unique_ptr<JournalWriter>>(created);
  EXPECT_EQ(fileText(path_), "zkp-journal 1 clock 12:00:00.00+7\n");
  ASSERT_TRUE(writer->record(kKey));
  // On disk at once, before the writer is done with.
  EXPECT_EQ(fileText(path_), "zkp-journal 1 clock 12:00:00.00+7\nkey 12:00:00.07 A\n");
  ASSERT_TRUE(writer->record(kReading));
  // Closes the file before it is loaded, so the events compared below come from the disk alone.
  writer.reset();
  const auto loaded = loadJournal(path_);
  ASSERT_TRUE(std::holds_alternative<JournalText>(loaded)) << std::get<std::string>(loaded);
  EXPECT_EQ(std::get<JournalText>(loaded).events, (std::vector<JournalEvent>{kKey, kReading}));
}

TEST_F(JournalFileTest, AnExistingFileIsNeverOverwritten) {
  writeText(path_, "my career\n");
  const auto created = JournalWriter::create(path_, JournalHeader{});
  ASSERT_TRUE(std::holds_alternative<std::string>(created));
  const std::string& error = std::get<std::string>(created);
  EXPECT_NE(error.find("exists already"), std::string::npos) << error;
  EXPECT_NE(error.find("--resume '" + path_ + "'"), std::string::npos) << error;
  EXPECT_EQ(fileText(path_), "my career\n");

  // The parent directory is missing, so creation fails for another reason than an existing file
  // and the system's own message must show.
  const auto nowhere = JournalWriter::create((dir_ / "no" / "such").string(), JournalHeader{});
  ASSERT_TRUE(std::holds_alternative<std::string>(nowhere));
  EXPECT_NE(std::get<std::string>(nowhere).find("No such file"), std::string::npos);
}

TEST_F(JournalFileTest, AJournalGoneOnWithIsTouchedOnlyAtItsFirstNewEvent) {
  const std::string before = "zkp-journal 1 clock local\nkey 12:00:00.07 A\n";
  writeText(path_, before);
  auto writer = JournalWriter::appendLater(path_);
  // Nothing may change before an event comes; a run that only looks leaves the journal alone.
  EXPECT_EQ(fileText(path_), before);
  ASSERT_TRUE(writer->record(kReading));
  EXPECT_EQ(fileText(path_), before + "clock 12:00:00.14\n");
}

TEST_F(JournalFileTest, AFailedWriteIsReportedAndRefusesEveryLaterEvent) {
  // On Linux /dev/full opens well but refuses every write for lack of space, which reaches the
  // write failure without filling a disk.
  auto full = JournalWriter::appendLater("/dev/full");
  EXPECT_FALSE(full->record(kKey));
  EXPECT_NE(full->error().find("/dev/full: writing the journal failed"), std::string::npos)
      << full->error();
  auto missing = JournalWriter::appendLater(path_);
  EXPECT_FALSE(missing->record(kKey));
  EXPECT_NE(missing->error().find("cannot append"), std::string::npos) << missing->error();
  // The file is there now, so a second try could succeed. It must still be refused, or the journal
  // would have a gap where the first event was lost.
  writeText(path_, "zkp-journal 1 clock local\n");
  EXPECT_FALSE(missing->record(kKey));  // failed for good
  EXPECT_EQ(fileText(path_), "zkp-journal 1 clock local\n");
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
  // The two fail at different steps, the missing file when opened and the directory when read, yet
  // must give the same kind of message.
  for (const std::string& path : {(dir_ / "missing").string(), dir_.string()}) {
    const auto unreadable = loadJournal(path);
    ASSERT_TRUE(std::holds_alternative<std::string>(unreadable)) << path;
    EXPECT_EQ(std::get<std::string>(unreadable).rfind("zkp: " + path + ": cannot read", 0), 0u)
        << std::get<std::string>(unreadable);
  }
}

}  // namespace
}  // namespace zkp
