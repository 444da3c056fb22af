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

// The whole content of a file descriptor; false with errno set on failure.
bool readAll(int fd, std::string& out) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

std::string quoted(const std::string& path) { return "'" + path + "'"; }

// Writes all of `bytes` to `fd`; false with errno set.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Keeps the journal's `bytes` in PATH.torn, then cuts the journal to its
// first `keep` bytes; an error line.
std::optional<std::string> dropTornLine(const std::string& path, std::string_view bytes,
                                        std::size_t keep) {
  const std::string copy = path + ".torn";
  const int out = open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (out < 0) {
    return "zkp: cannot keep the torn journal as " + quoted(copy) + ": " + std::strerror(errno) +
           " (nothing was changed)";
  }
  const bool kept = writeAll(out, bytes) && fsync(out) == 0;
  const int error = errno;
  close(out);
  if (!kept) {
    unlink(copy.c_str());
    return "zkp: cannot keep the torn journal as " + quoted(copy) + ": " + std::strerror(error) +
           " (nothing was changed)";
  }
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  const bool cut = fd >= 0 && ftruncate(fd, static_cast<off_t>(keep)) == 0 && fsync(fd) == 0;
  const int cutError = errno;
  if (fd >= 0) close(fd);
  if (!cut) return "zkp: " + path + ": cannot drop the torn line: " + std::strerror(cutError);
  return std::nullopt;
}

}  // namespace

std::variant<JournalText, std::string> loadJournal(const std::string& path, JournalUse use) {
  if (use == JournalUse::Repair && access((path + ".torn").c_str(), F_OK) == 0) {
    return "zkp: " + quoted(path + ".torn") + " exists already: move it away to repair " +
           quoted(path) + " (nothing was changed)";
  }
  const bool standardInput = path == "-";
  const int fd = standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::string bytes;
  const bool read = fd >= 0 && readAll(fd, bytes);
  const int error = errno;
  if (fd >= 0 && !standardInput) close(fd);
  if (!read) return "zkp: " + path + ": cannot read the journal: " + std::strerror(error);
  auto parsed = parseJournal(bytes);
  if (auto* e = std::get_if<JournalError>(&parsed); e != nullptr && e->torn) {
    const std::size_t keep = bytes.rfind('\n') + 1;
    if (use == JournalUse::Repair) {
      if (auto failed = dropTornLine(path, bytes, keep)) return *failed;
      parsed = parseJournal(std::string_view(bytes).substr(0, keep));
    } else if (use == JournalUse::Resume) {
      return "zkp: " + path + ":" + std::to_string(e->line) + ": " + e->message +
             " (torn by a crash?); to drop that line and go on, use --resume " + quoted(path) +
             " --repair, which keeps the journal as it is in " + quoted(path + ".torn");
    }
  }
  if (auto* e = std::get_if<JournalError>(&parsed)) {
    return "zkp: " + path + ":" + std::to_string(e->line) + ": " + e->message;
  }
  return std::get<JournalText>(std::move(parsed));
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
  if (!writer->writeLine(journalHeaderLine(header))) {
    std::string error = writer->error();
    writer->discard();
    return error;
  }
  return writer;
}

std::unique_ptr<JournalWriter> JournalWriter::appendLater(const std::string& path) {
  return std::unique_ptr<JournalWriter>(new JournalWriter(path, -1));
}

JournalWriter::~JournalWriter() {
  if (fd_ >= 0) close(fd_);
}

bool JournalWriter::record(const JournalEvent& event) {
  if (failed_) return false;
  if (fd_ < 0 && !openForAppending()) return false;
  return writeLine(journalEventLine(event));
}

bool JournalWriter::openForAppending() {
  fd_ = open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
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
