#include "replay/journal_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/files.h"

namespace zkp {
namespace {

// Writes all `size` bytes at `data` to `fd`; false with errno set.
bool writeAll(int fd, const char* data, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t w = write(fd, data + done, size - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(w);
  }
  return true;
}

// What the first reading of a journal keeps: the lines taken back, and the
// bytes read up to the last line end (the part a repair keeps) and in all.
struct FirstReading {
  std::vector<std::pair<int, int>> takenBack;
  std::size_t kept = 0;
  std::size_t all = 0;
};

// Reads the journal from `fd` a block at a time, line by line, through
// `parser`, and copies it to `spool` where that is open; false with errno
// set when reading or copying fails.
bool readJournal(int fd, int spool, JournalParser& parser, FirstReading& reading) {
  std::vector<char> buffer(65536);
  std::string line;
  for (;;) {
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    if (spool >= 0 && !writeAll(spool, buffer.data(), static_cast<std::size_t>(n))) return false;
    reading.all += static_cast<std::size_t>(n);
    std::string_view block(buffer.data(), static_cast<std::size_t>(n));
    for (std::size_t end; (end = block.find('\n')) != std::string_view::npos;) {
      line.append(block.substr(0, end));
      block.remove_prefix(end + 1);
      if (!parser.take(line, true)) return true;
      if (const auto& e = parser.event(); e && e->kind == JournalEvent::Kind::Back) {
        reading.takenBack.emplace_back(e->from, e->line);
      }
      // An empty last line is torn: a repair cuts the journal before it.
      // (One that another line follows is refused at that line.)
      if (!line.empty()) reading.kept += line.size() + 1;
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

// The ranges of lines in order, those that meet or touch joined.
std::vector<std::pair<int, int>> joined(std::vector<std::pair<int, int>> ranges) {
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<int, int>> out;
  for (const auto& r : ranges) {
    if (!out.empty() && r.first <= out.back().second) {
      out.back().second = std::max(out.back().second, r.second);
    } else {
      out.push_back(r);
    }
  }
  return out;
}

// Copies the first `size` bytes of `from` (read from its start) to `to`.
bool copyFile(int from, int to, std::size_t size) {
  char buffer[65536];
  for (off_t at = 0; static_cast<std::size_t>(at) < size;) {
    const ssize_t n = pread(from, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    if (!writeAll(to, buffer, static_cast<std::size_t>(n))) return false;
    at += n;
  }
  return true;
}

std::string quoted(const std::string& path) { return "'" + path + "'"; }

// A new file without a name, open to read and write, in TMPDIR (in /tmp
// where it is unset or empty), which goes when it is closed; -1 with errno
// set, and `where` says which directory was tried ("TMPDIR 'DIR'" or
// "'/tmp'"). A TMPDIR that cannot be used is an error, not /tmp: the user
// chose it, most likely for room that /tmp lacks.
int unnamedTemporaryFile(std::string& where) {
  const char* given = std::getenv("TMPDIR");
  const std::string dir = given != nullptr && *given != '\0' ? given : "/tmp";
  where = given != nullptr && *given != '\0' ? "TMPDIR " + quoted(dir) : quoted(dir);
#if defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
  const int fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
  // EISDIR, EOPNOTSUPP: a kernel or a file system without unnamed files.
  if (fd >= 0 || (errno != EISDIR && errno != EOPNOTSUPP && errno != EINVAL)) return fd;
#endif
  std::string path = dir + "/zkp-journal.XXXXXX";
  const int named = mkostemp(path.data(), O_CLOEXEC);
  if (named >= 0) unlink(path.c_str());
  return named;
}

// Keeps the journal held by `fd` (`all` bytes) in PATH.torn, then cuts it
// to its first `keep` bytes; an error line.
std::optional<std::string> dropTornLine(const std::string& path, int fd, std::size_t all,
                                        std::size_t keep) {
  const std::string copy = path + ".torn";
  const int out = open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  const bool kept = out >= 0 && copyFile(fd, out, all) && fsync(out) == 0;
  const int error = errno;
  if (out >= 0) close(out);
  if (!kept) {
    if (out >= 0) unlink(copy.c_str());
    return "zkp: cannot keep the torn journal as " + quoted(copy) + ": " + std::strerror(error) +
           " (nothing was changed)";
  }
  if (ftruncate(fd, static_cast<off_t>(keep)) != 0 || fsync(fd) != 0) {
    return "zkp: " + path + ": cannot drop the torn line: " + std::strerror(errno);
  }
  return std::nullopt;
}

// Why a journal to read could not be opened, where it is a link to nothing.
std::optional<std::string> danglingJournal(const std::string& path) {
  const std::optional<std::string> target = danglingTarget(path);
  if (!target) return std::nullopt;
  return "zkp: " + path + ": cannot read the journal: it is a dangling symbolic link to " +
         quoted(*target);
}

// True when a game holds the journal open under its lock (see lockFd).
bool heldByGame(int fd) {
  struct flock held {};
  held.l_type = F_WRLCK;
  held.l_whence = SEEK_SET;
  return fcntl(fd, F_GETLK, &held) == 0 && held.l_type != F_UNLCK;
}

std::string heldBy(int fd) {
  struct flock held {};
  held.l_type = F_WRLCK;
  held.l_whence = SEEK_SET;
  if (fcntl(fd, F_GETLK, &held) != 0 || held.l_type == F_UNLCK || held.l_pid <= 0) return "";
  return " (process " + std::to_string(held.l_pid) + ")";
}

// Takes the journal's lock on `fd`; an error line.
std::optional<std::string> lockFd(const std::string& path, int fd) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  if (fcntl(fd, F_SETLK, &whole) == 0) return std::nullopt;
  if (errno == EACCES || errno == EAGAIN) {
    return "zkp: the journal " + quoted(path) + " is in use by another game" + heldBy(fd) +
           "; one journal goes with one game at a time";
  }
  return "zkp: cannot lock the journal " + quoted(path) + ": " + std::strerror(errno);
}

// Why the journal at `path` could not be opened to go on with it (errno):
// one that can be read but not written (its mode, a read-only file system)
// is named as such, with what can still be done with it.
std::string cannotOpen(const std::string& path) {
  const int error = errno;
  if (error == ENOENT) {
    if (auto dangling = danglingJournal(path)) return *dangling;
  }
  if (error == EACCES || error == EROFS || error == EPERM || error == ETXTBSY) {
    const int readable = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (readable >= 0) {
      close(readable);
      return "zkp: " + path + ": cannot go on with the journal: it cannot be written (" +
             std::strerror(error) + "); --replay " + quoted(path) + " only reads it";
    }
  }
  return "zkp: " + path + ": cannot read the journal: " + std::strerror(error);
}

}  // namespace

std::variant<LockedJournal, std::string> LockedJournal::lock(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return cannotOpen(path);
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

std::variant<std::unique_ptr<JournalStream>, std::string> loadJournal(const std::string& path,
                                                                      JournalUse use,
                                                                      const LockedJournal* locked) {
  if (use == JournalUse::Repair && access((path + ".torn").c_str(), F_OK) == 0) {
    return "zkp: " + quoted(path + ".torn") + " exists already: move it away to repair " +
           quoted(path) + " (nothing was changed)";
  }
  std::unique_ptr<JournalStream> stream(new JournalStream);
  const bool standardInput = path == "-";
  const int fd = locked != nullptr ? locked->fd()
                 : standardInput   ? STDIN_FILENO
                                   : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  stream->fd_ = fd;
  stream->owned_ = locked == nullptr && !standardInput;
  if (fd < 0 && errno == ENOENT) {
    if (auto dangling = danglingJournal(path)) return *dangling;
    errno = ENOENT;
  }
  if (fd < 0) return "zkp: " + path + ": cannot read the journal: " + std::strerror(errno);
  // What cannot be read twice is kept as it is read.
  struct stat st {};
  int spool = -1;
  if (standardInput && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    std::string where;
    spool = unnamedTemporaryFile(where);
    if (spool < 0) {
      return "zkp: -: cannot keep the journal read from standard input in " + where + ": " +
             std::string(std::strerror(errno));
    }
    stream->fd_ = spool;
    stream->owned_ = true;
  }
  // A regular file on standard input is read again from where standard
  // input stood.
  const off_t start = standardInput && spool < 0 ? lseek(fd, 0, SEEK_CUR) : 0;
  JournalParser parser;
  FirstReading reading;
  if (!readJournal(fd, spool, parser, reading)) {
    return "zkp: " + path + ": cannot read the journal: " + std::strerror(errno);
  }
  parser.finish();
  stream->begin_ = start > 0 ? static_cast<std::size_t>(start) : 0;
  stream->size_ = stream->begin_ + reading.kept;
  const std::optional<JournalError>& e = parser.error();
  // A game that is writing the journal may be in the middle of a line: a
  // journal that a live game holds is read up to its last whole line.
  const bool live = e && e->torn && locked == nullptr && heldByGame(fd);
  if (e && !live) {
    if (e->torn && use == JournalUse::Repair && locked != nullptr) {
      if (auto failed = dropTornLine(path, fd, reading.all, reading.kept)) return *failed;
    } else if (e->torn && !standardInput) {
      return "zkp: " + path + ":" + std::to_string(e->line) + ": " + e->message +
             " (torn by a crash?); to drop that line and go on, use --resume " + quoted(path) +
             " --repair, which keeps the journal as it is in " + quoted(path + ".torn");
    } else {
      return "zkp: " + path + ":" + std::to_string(e->line) + ": " + e->message;
    }
  }
  stream->header_ = parser.header();
  stream->takenBack_ = joined(std::move(reading.takenBack));
  stream->restart();
  return stream;
}

JournalStream::~JournalStream() {
  if (owned_ && fd_ >= 0) close(fd_);
}

void JournalStream::restart() {
  parser_ = JournalParser();
  buffer_.resize(65536);
  at_ = begin_;
  pos_ = filled_ = 0;
  lines_ = 0;
  range_ = 0;
  error_.reset();
}

std::optional<JournalEvent> JournalStream::next() {
  while (!error_ && nextLine(line_)) {
    if (!parser_.take(line_, true)) {
      error_ = parser_.error();
      break;
    }
    const std::optional<JournalEvent>& e = parser_.event();
    if (e && e->kind != JournalEvent::Kind::Back && !takenBack(e->line)) return e;
  }
  return std::nullopt;
}

// The next line read again, without its line feed; false at the end of the
// lines that the first reading found sound, and where reading fails.
bool JournalStream::nextLine(std::string& line) {
  line.clear();
  for (;;) {
    const std::string_view rest(buffer_.data() + pos_, filled_ - pos_);
    if (const std::size_t end = rest.find('\n'); end != std::string_view::npos) {
      line.append(rest.substr(0, end));
      pos_ += end + 1;
      ++lines_;
      return true;
    }
    line.append(rest);
    pos_ = filled_ = 0;
    if (at_ >= size_ && line.empty()) return false;
    const ssize_t n = at_ >= size_
                          ? 0
                          : pread(fd_, buffer_.data(), std::min(buffer_.size(), size_ - at_),
                                  static_cast<off_t>(at_));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = JournalError{
          lines_ + 1, n < 0 ? "cannot read the journal again: " + std::string(std::strerror(errno))
                            : "the journal was cut short while it was replayed"};
      return false;
    }
    filled_ = static_cast<std::size_t>(n);
    at_ += filled_;
  }
}

// Lines come in order, so the ranges are passed once.
bool JournalStream::takenBack(int line) {
  while (range_ < takenBack_.size() && takenBack_[range_].second <= line) ++range_;
  return range_ < takenBack_.size() && takenBack_[range_].first <= line;
}

namespace {

std::string createError(const std::string& path, int error) {
  if (error == EEXIST) {
    // A new journal is never written through a link, even one to nothing.
    if (const std::optional<std::string> target = danglingTarget(path)) {
      return "zkp: the journal " + quoted(path) + " is a dangling symbolic link to " +
             quoted(*target) + "; give the journal a name of its own";
    }
    return "zkp: the journal " + quoted(path) +
           " exists already; to go on with its game, use --resume " + quoted(path);
  }
  return "zkp: cannot create the journal " + quoted(path) + ": " + std::strerror(error);
}

}  // namespace

std::optional<std::string> JournalWriter::refusal(const std::string& path) {
  const int error = foreseenWriteError(path, true);
  if (error == 0) return std::nullopt;
  return createError(path, error);
}

std::variant<std::unique_ptr<JournalWriter>, std::string> JournalWriter::create(
    const std::string& path, const JournalHeader& header) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return createError(path, errno);
  std::unique_ptr<JournalWriter> writer(new JournalWriter(path, fd));
  writer->started_ = true;
  if (auto error = lockFd(path, fd)) {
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

std::unique_ptr<JournalWriter> JournalWriter::appendTo(const std::string& path,
                                                       LockedJournal locked) {
  return std::unique_ptr<JournalWriter>(new JournalWriter(path, locked.release()));
}

JournalWriter::~JournalWriter() {
  if (fd_ >= 0) close(fd_);
}

bool JournalWriter::record(const JournalEvent& event) {
  if (failed_) return false;
  if (!started_ && !startAppending()) return false;
  return writeLine(journalEventLine(event));
}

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

bool JournalWriter::writeLine(const std::string& line) {
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = write(fd_, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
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
  fail("syncing the journal failed", errno);
  return false;
}

void JournalWriter::fail(const std::string& what, int error) {
  failed_ = true;
  error_ = "zkp: " + path_ + ": " + what + ": " + std::strerror(error);
}

void JournalWriter::discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  unlink(path_.c_str());
}

}  // namespace zkp
