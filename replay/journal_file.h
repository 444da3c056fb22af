#pragma once
// The journal on disk: reading a journal through before a game starts, and
// again as the game replays it, and writing one event a line as the game
// goes. Each line goes to the file in one write as soon as it happens, so a
// crash or a killed terminal loses at most the event being written; a write
// that fails is cut back off, so the file always ends with a whole line.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "replay/journal_format.h"

namespace zkp {

// A journal held open for the whole run that goes on with it, under an
// exclusive fcntl lock: a second game of the same journal is refused while
// the first one runs. The lock goes with the descriptor's closing (and
// with any other descriptor of the file that the process closes, so the
// run reads, repairs and appends through this one alone).
class LockedJournal {
 public:
  // Opens the journal at `path`, a regular file, and locks it; an error
  // line naming the file (and the process that holds it, where another
  // game does) when it cannot be.
  static std::variant<LockedJournal, std::string> lock(const std::string& path);

  LockedJournal(LockedJournal&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  LockedJournal& operator=(LockedJournal&&) = delete;
  LockedJournal(const LockedJournal&) = delete;
  ~LockedJournal();

  int fd() const { return fd_; }
  // Gives the descriptor (and the lock with it) to a JournalWriter.
  int release() { return std::exchange(fd_, -1); }

 private:
  explicit LockedJournal(int fd) : fd_(fd) {}
  int fd_;
};

// How a journal is read: to be replayed, to be resumed (a torn last line is
// named with the way to repair it), or to be resumed after repairing a torn
// last line: the file is first kept as it is in PATH.torn (which must not
// exist yet), then cut back to its last whole line.
enum class JournalUse : std::uint8_t { Replay, Resume, Repair };

// A journal read through once, a line at a time, and found sound; its game
// events are then read from the file again, as a stream, each time the run
// replays them, up to where the first reading ended (so that events a
// running game appends meanwhile are not read). Only the lines of its back
// lines are held, so memory does not grow with the journal's length.
// Standard input that is no regular file (a pipe) is kept, as it is first
// read, in a temporary file that has no name (in TMPDIR, or /tmp) and goes
// with the stream.
class JournalStream : public JournalEvents {
 public:
  ~JournalStream() override;
  JournalStream(const JournalStream&) = delete;
  JournalStream& operator=(const JournalStream&) = delete;

  const JournalHeader& header() const override { return header_; }
  void restart() override;
  std::optional<JournalEvent> next() override;
  std::optional<JournalError> error() const override { return error_; }

 private:
  friend std::variant<std::unique_ptr<JournalStream>, std::string> loadJournal(
      const std::string&, JournalUse, const LockedJournal*);
  JournalStream() = default;
  bool nextLine(std::string& line);
  bool takenBack(int line);

  int fd_ = -1;           // the file read again
  bool owned_ = false;    // fd_ is the stream's own, closed with it
  std::size_t size_ = 0;  // where the sound lines end in the file
  JournalHeader header_;
  // The lines taken back, [from, to) in order and apart from each other.
  std::vector<std::pair<int, int>> takenBack_;
  std::size_t range_ = 0;  // the first of them that does not end before the line read
  JournalParser parser_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // where the journal begins in the file
  std::size_t at_ = 0;     // the file's next byte to read
  std::size_t pos_ = 0;    // the buffer's next byte, of `filled_`
  std::size_t filled_ = 0;
  int lines_ = 0;  // the lines read again
  std::string line_;
  std::optional<JournalError> error_;
};

// Reads the journal at `path` ("-": standard input) through and checks it,
// as a stream of any length; through `locked` where the run holds it
// (resume and repair). A journal that a live game holds under its lock is
// read up to its last whole line, the game being in the middle of writing
// the next; a torn last line in one that nobody holds is an error naming
// --repair. An error line ready to show (no line end) naming the file, and
// the line where there is one. The stream reads through `locked`
// again, so it must stay open (in the journal's writer) as long as the
// stream is read.
std::variant<std::unique_ptr<JournalStream>, std::string> loadJournal(
    const std::string& path, JournalUse use = JournalUse::Replay,
    const LockedJournal* locked = nullptr);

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
  // The error line that create() would give for `path`, foreseen without
  // making anything; nullopt when none is foreseen.
  static std::optional<std::string> refusal(const std::string& path);

  // Goes on with the journal at `path`, held by `locked`: appending starts
  // only at the first event recorded, so a run that never records leaves
  // the file exactly as it was.
  static std::unique_ptr<JournalWriter> appendTo(const std::string& path, LockedJournal locked);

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
  bool startAppending();
  bool writeLine(const std::string& line);
  void fail(const std::string& what, int error);

  std::string path_;
  int fd_ = -1;         // the open journal, or -1
  long long size_ = 0;  // bytes in the file after its last whole line
  bool failed_ = false;
  bool started_ = false;  // the file's size is known: lines go at its end
  std::string error_;
};

}  // namespace zkp
