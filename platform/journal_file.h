#pragma once
// The journal on disk: reading a whole journal before a game starts, and
// writing one event a line as the game goes. Each line goes to the file in
// one write as soon as it happens, so a crash or a killed terminal loses at
// most the event being written; a write that fails is cut back off, so the
// file always ends with a whole line.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "platform/journal_format.h"

namespace zkp {

// How a journal is read: to be replayed, to be resumed (a torn last line is
// named with the way to repair it), or to be resumed after repairing a torn
// last line: the file is first kept as it is in PATH.torn (which must not
// exist yet), then cut back to its last whole line.
enum class JournalUse : std::uint8_t { Replay, Resume, Repair };

// Reads and parses the journal at `path` ("-": standard input). An error
// line ready to show (no line end) naming the file, and the line where
// there is one.
std::variant<JournalText, std::string> loadJournal(const std::string& path,
                                                   JournalUse use = JournalUse::Replay);

// Where live events are recorded.
class JournalRecorder {
 public:
  virtual ~JournalRecorder() = default;
  // False when the event could not be recorded.
  virtual bool record(const JournalEvent& event) = 0;
  // Makes what was recorded safe on disk; false when it could not be.
  virtual bool sync() { return true; }
};

class JournalWriter : public JournalRecorder {
 public:
  // Starts a journal: creates `path`, which must not exist yet, and writes
  // the header. An error line when the file exists (suggesting --resume) or
  // cannot be created.
  static std::variant<std::unique_ptr<JournalWriter>, std::string> create(
      const std::string& path, const JournalHeader& header);

  // Goes on with the journal at `path`: it is opened for appending only at
  // the first event recorded, so a run that never records leaves the file
  // exactly as it was.
  static std::unique_ptr<JournalWriter> appendLater(const std::string& path);

  ~JournalWriter() override;
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  // Writes the event's line. False, with error() set, when the file cannot
  // be opened or written; every later event is refused too.
  bool record(const JournalEvent& event) override;
  // fsync: at a session's start and end and at every card's close, not at
  // every key.
  bool sync() override;

  // Why recording failed, as an error line (no line end); empty before.
  const std::string& error() const { return error_; }

  // Takes back a journal made by create() for a run that is refused before
  // its game starts: the file is removed.
  void discard();

 private:
  JournalWriter(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  bool openForAppending();
  bool writeLine(const std::string& line);
  void fail(const std::string& what, int error);

  std::string path_;
  int fd_ = -1;         // the open journal, or -1
  long long size_ = 0;  // bytes in the file after its last whole line
  bool failed_ = false;
  std::string error_;
};

}  // namespace zkp
