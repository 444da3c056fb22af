/*
 * Reads a journal whole before a game goes on, repairs a torn end, and appends one line per event
 * while the game runs. An fcntl lock keeps a second game off the file; it is taken on the same
 * descriptor that then serves for reading, repairing and appending. To go on with a journal, lock
 * it first, load it through that lock, then hand the lock to the writer. The writer remembers
 * where the last whole line ends, so that a failed write can be cut back to there.
 */
#include "platform/journal_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

namespace zkp {
namespace {

// Reads the journal from `fd` a block at a time, line by line, into
// `journal`; false with errno set when reading fails. `bytes` gets the
// bytes read up to the last line end (the part a repair keeps), `all` the
// count of every byte read.
bool readJournal(int fd, JournalParser& parser, JournalText& journal, std::size_t& kept,
                 std::size_t& all) {
  char buffer[65536];
  std::string line;
  kept = 0;
  all = 0;
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    all += static_cast<std::size_t>(n);
    std::string_view block(buffer, static_cast<std::size_t>(n));
    // A line may span blocks, so its parts gather in `line`. If the whole input is "ab\ncd" and
    // the parser takes "ab", `kept` ends as 3 and `all` as 5.
    for (std::size_t end; (end = block.find('\n')) != std::string_view::npos;) {
      line.append(block.substr(0, end));
      block.remove_prefix(end + 1);
      // True means only that reading went well: the refusal stays in the parser, and `kept` leaves
      // the refused line out.
      if (!parser.take(line, true)) return true;
      if (parser.event()) journal.events.push_back(*parser.event());
      kept += line.size() + 1;
      line.clear();
    }
    line.append(block);
    // No journal line is this long: a line that never ends (/dev/zero)
    // is refused here rather than read without end.
    if (line.size() > kMaxJournalLine) return parser.take(line, false), true;
  }
  if (!line.empty()) parser.take(line, false);
  return true;
}

// Copies the first `size` bytes of `from` (read from its start) to `to`.
bool copyFile(int from, int to, std::size_t size) {
  char buffer[65536];
  for (off_t at = 0; static_cast<std::size_t>(at) < size;) {
    const ssize_t n = pread(from, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // pread sets no errno when the file is shorter than `size`, so one is chosen here for the
      // caller's message.
      if (n == 0) errno = EIO;
      return false;
    }
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = write(to, buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        if (w == 0) errno = ENOSPC;
        return false;
      }
      done += w;
    }
    at += n;
  }
  return true;
}

std::string quoted(const std::string& path) { return "'" + path + "'"; }

// Keeps the journal held by `fd` (`all` bytes) in PATH.torn, then cuts it
// to its first `keep` bytes; an error line.
std::optional<std::string> dropTornLine(const std::string& path, int fd, std::size_t all,
                                        std::size_t keep) {
  const std::string copy = path + ".torn";
  const int out = open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  // The copy must be complete and synced before the journal is cut, so that a crash in between
  // still leaves the full text.
  const bool kept = out >= 0 && copyFile(fd, out, all) && fsync(out) == 0;
  // Saved at once, as close and unlink may change errno.
  const int error = errno;
  if (out >= 0) close(out);
  if (!kept) {
    // A negative `out` may mean that PATH.torn was there already, and that file must stay.
    if (out >= 0) unlink(copy.c_str());
    return "zkp: cannot keep the torn journal as " + quoted(copy) + ": " + std::strerror(error) +
           " (nothing was changed)";
  }
  if (ftruncate(fd, static_cast<off_t>(keep)) != 0 || fsync(fd) != 0) {
    return "zkp: " + path + ": cannot drop the torn line: " + std::strerror(errno);
  }
  return std::nullopt;
}

// Asks which lock stands in the way of a write lock. The holder may have let go since, or have no
// usable process id; the text is then empty and the message reads on without it.
std::string heldBy(int fd) {
  struct flock held {};
  held.l_type = F_WRLCK;
  held.l_whence = SEEK_SET;
  if (fcntl(fd, F_GETLK, &held) != 0 || held.l_type == F_UNLCK || held.l_pid <= 0) return "";
  return " (process " + std::to_string(held.l_pid) + ")";
}

// Takes the journal's lock on `fd`; an error line.
std::optional<std::string> lockFd(const std::string& path, int fd) {
  // Start and length stay 0, which covers the whole file, including bytes appended later.
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  if (fcntl(fd, F_SETLK, &whole) == 0) return std::nullopt;
  // F_SETLK does not wait, and POSIX allows either error when another process holds the lock.
  if (errno == EACCES || errno == EAGAIN) {
    return "zkp: the journal " + quoted(path) + " is in use by another game" + heldBy(fd) +
           "; one journal goes with one game at a time";
  }
  return "zkp: cannot lock the journal " + quoted(path) + ": " + std::strerror(errno);
}

}  // namespace

std::variant<LockedJournal, std::string> LockedJournal::lock(const std::string& path) {
  // A write lock needs a descriptor open for writing. O_APPEND puts each new line at the end
  // wherever reading stopped, also after a repair has shortened the file. O_NONBLOCK is there
  // because opening a special file could otherwise wait before fstat can refuse it.
  const int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return "zkp: " + path + ": cannot read the journal: " + std::strerror(errno);
  // `locked` owns the descriptor from here, so the error returns below close it.
  LockedJournal locked(fd);
  struct stat st {};
  if (fstat(fd, &st) != 0)
    return "zkp: " + path + ": cannot read the journal: " + std::strerror(errno);
  if (!S_ISREG(st.st_mode)) {
    return "zkp: " + path + ": cannot go on with the journal: it is not a regular file";
  }
  if (auto error = lockFd(path, fd)) return *error;
  return locked;
}

LockedJournal::~LockedJournal() {
  if (fd_ >= 0) close(fd_);
}

std::variant<JournalText, std::string> loadJournal(const std::string& path, JournalUse use,
                                                   const LockedJournal* locked) {
  // Asked before any reading, so an old copy stops a repair even when the journal is whole.
  if (use == JournalUse::Repair && access((path + ".torn").c_str(), F_OK) == 0) {
    return "zkp: " + quoted(path + ".torn") + " exists already: move it away to repair " +
           quoted(path) + " (nothing was changed)";
  }
  const bool standardInput = path == "-";
  // A locked journal is read through its own descriptor: closing any other descriptor of the file
  // in this process would drop the POSIX lock. Reading starts at the current offset, so the locked
  // descriptor must not have been read before.
  const int fd = locked != nullptr ? locked->fd()
                 : standardInput   ? STDIN_FILENO
                                   : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  JournalParser parser;
  JournalText journal;
  std::size_t kept = 0;
  std::size_t all = 0;
  const bool read = fd >= 0 && readJournal(fd, parser, journal, kept, all);
  const int error = errno;
  if (fd >= 0 && locked == nullptr && !standardInput) close(fd);
  if (!read) return "zkp: " + path + ": cannot read the journal: " + std::strerror(error);
  parser.finish();
  if (const auto& e = parser.error(); e && e->torn) {
    if (use == JournalUse::Repair && locked != nullptr) {
      // The events before the torn line are in `journal` already, so the shortened file needs no
      // second reading.
      if (auto failed = dropTornLine(path, fd, all, kept)) return *failed;
      journal.header = parser.header();
      return journal;
    }
    if (use != JournalUse::Replay) {
      return "zkp: " + path + ":" + std::to_string(e->line) + ": " + e->message +
             " (torn by a crash?); to drop that line and go on, use --resume " + quoted(path) +
             " --repair, which keeps the journal as it is in " + quoted(path + ".torn");
    }
  }
  if (const auto& e = parser.error()) {
    return "zkp: " + path + ":" + std::to_string(e->line) + ": " + e->message;
  }
  journal.header = parser.header();
  return journal;
}

std::variant<std::unique_ptr<JournalWriter>, std::string> JournalWriter::create(
    const std::string& path, const JournalHeader& header) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) {
    return "zkp: the journal " + quoted(path) +
           " exists already; to go on with its game, use --resume " + quoted(path);
  }
  if (fd < 0) return "zkp: cannot create the journal " + quoted(path) + ": " + std::strerror(errno);
  std::unique_ptr<JournalWriter> writer(new JournalWriter(path, fd));
  // A new file is empty, so `size_` is right at 0 and record() need not look it up.
  writer->started_ = true;
  if (auto error = lockFd(path, fd)) {
    // Without this the new file would stay behind, and the next create() would refuse it as
    // existing.
    writer->discard();
    return *error;
  }
  if (!writer->writeLine(journalHeaderLine(header))) {
    std::string error = writer->error();
    writer->discard();
    return error;
  }
  return writer;
}

// The descriptor passes to the writer with its lock, which then lasts until the writer closes it.
std::unique_ptr<JournalWriter> JournalWriter::appendTo(const std::string& path,
                                                       LockedJournal locked) {
  return std::unique_ptr<JournalWriter>(new JournalWriter(path, locked.release()));
}

// Closing does not sync: call sync() first where the events must be on disk.
JournalWriter::~JournalWriter() {
  if (fd_ >= 0) close(fd_);
}

bool JournalWriter::record(const JournalEvent& event) {
  if (failed_) return false;
  if (!started_ && !startAppending()) return false;
  return writeLine(journalEventLine(event));
}

// Runs once, before the first event, to learn the length that a failed write is cut back to.
bool JournalWriter::startAppending() {
  started_ = true;
  struct stat st {};
  if (fd_ < 0 || fstat(fd_, &st) != 0) {
    fail("cannot append to the journal", errno);
    return false;
  }
  size_ = st.st_size;
  return true;
}

// `line` must bring its own line end. `size_` grows only when the whole line is in: with 34 bytes
// in the file and an 18-byte line that fails after 10, the file is cut back to 34.
bool JournalWriter::writeLine(const std::string& line) {
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = write(fd_, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so a full disk is assumed.
      const int error = n < 0 ? errno : ENOSPC;
      fail("writing the journal failed", error);
      // A part of a line would make the whole journal unreadable.
      if (done > 0 && ftruncate(fd_, size_) != 0) error_ += " (its last line is cut short)";
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  size_ += static_cast<long long>(line.size());
  return true;
}

bool JournalWriter::sync() {
  if (failed_) return false;
  if (fd_ < 0) return true;
  // EINVAL: a file that cannot be synced, such as a device.
  if (fsync(fd_) == 0 || errno == EINVAL) return true;
  // A failed sync is final like a failed write: record() refuses every event after it.
  fail("syncing the journal failed", errno);
  return false;
}

void JournalWriter::fail(const std::string& what, int error) {
  failed_ = true;
  error_ = "zkp: " + path_ + ": " + what + ": " + std::strerror(error);
}

void JournalWriter::discard() {
  if (fd_ >= 0) close(fd_);
  // Keeps the destructor from closing the same number again, which another file may have by then.
  fd_ = -1;
  unlink(path_.c_str());
}

}  // namespace zkp
