#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zkp {

std::optional<std::string> readWholeFile(const std::string& path, std::size_t limit,
                                         std::string& why) {
  const bool standardInput = path == "-";
  const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  std::string bytes;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) why = std::strerror(EISDIR);
  char buffer[65536];
  while (why.empty()) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) why = std::strerror(errno);
    if (n <= 0) break;
    if (bytes.size() + static_cast<std::size_t>(n) > limit) {
      why = "it is longer than " + std::to_string(limit >> 20) + " MB";
    } else {
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
  }
  if (!standardInput) ::close(fd);
  if (!why.empty()) return std::nullopt;
  return bytes;
}

namespace {

// The directory part of `path`, with its slash ("." for a bare name), and
// the name in it.
std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}
std::string nameIn(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string outputError(const std::string& path, const char* what, int error) {
  return "zkp: cannot write " + std::string(what) + " to '" + path + "': " + std::strerror(error);
}

// The target of the link at `path`, or nullopt (errno set) when it is none.
std::optional<std::string> readLink(const std::string& path) {
  std::string target(4096, '\0');
  const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
  if (n < 0 || static_cast<std::size_t>(n) == target.size()) return std::nullopt;
  target.resize(static_cast<std::size_t>(n));
  return target;
}

// The name that the chain of links from `path` ends at (see writtenPath);
// where `guarded`, a protected link on the way fails with EACCES.
std::optional<std::string> followLinks(const std::string& path, bool guarded) {
  std::string at = path;
  // As many links as the kernel follows in one name.
  for (int links = 0; links <= 40; ++links) {
    if (guarded && isProtectedLink(at)) {
      errno = EACCES;
      return std::nullopt;
    }
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    const std::optional<std::string> target = readLink(at);
    if (!target) return std::nullopt;
    at = target->starts_with('/') || at.find('/') == std::string::npos ? *target
                                                                       : directoryOf(at) + *target;
  }
  errno = ELOOP;
  return std::nullopt;
}

// Writes all of `bytes` to `fd`; 0, or the errno of the write that failed.
int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// Writes a page into a new file beside `path` and renames it over `path`.
// `old`: the file it replaces, whose owner and mode the new one takes; null
// for a new page, made as any file the user makes is. -1 where the new file
// cannot be given the old one's owner, or the directory takes no new file
// (nothing was written); else 0 or the errno that made it fail.
int writeBeside(const std::string& path, std::string_view bytes, const struct stat* old) {
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return old != nullptr && (errno == EACCES || errno == EROFS) ? -1 : errno;
  mode_t mode = 0;
  if (old != nullptr) {
    struct stat made {};
    const bool owned =
        ::fstat(fd, &made) == 0 && ((made.st_uid == old->st_uid && made.st_gid == old->st_gid) ||
                                    ::fchown(fd, old->st_uid, old->st_gid) == 0);
    if (!owned) {
      ::close(fd);
      ::unlink(temp.c_str());
      return -1;
    }
    mode = old->st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  int error = writeAll(fd, bytes);
  // After fchown, which may clear the set-user-ID and set-group-ID bits.
  if (error == 0 && ::fchmod(fd, mode) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temp.c_str());
  return error;
}

// Empties the open file `fd` and writes the page in its place.
int writeInPlace(int fd, std::string_view bytes) {
  if (::ftruncate(fd, 0) != 0 && errno != EINVAL) return errno;
  return writeAll(fd, bytes);
}

// True when `path` names the file that `st` tells of.
bool isFile(const std::string& path, const struct stat& st) {
  struct stat at {};
  return ::stat(path.c_str(), &at) == 0 && at.st_dev == st.st_dev && at.st_ino == st.st_ino;
}

// Writes the page to `path`, whose links the kernel follows (the magic
// ones of /proc too, as in /dev/stdout); `target` is where its chain of
// links ends, for a page that is made or renamed into place.
int writePage(const std::string& path, const std::string& target, std::string_view bytes,
              bool& noReader) {
  // O_NONBLOCK: a FIFO with no reader fails here at once (ENXIO) rather
  // than waiting for one. Opening the file as it is tells whether the user
  // may write it, as the shell's `>` would find.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return writeBeside(target, bytes, nullptr);
  if (fd < 0) {
    const int error = errno;
    struct stat st {};
    noReader = error == ENXIO && ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    return error;
  }
  struct stat st {};
  int error = ::fstat(fd, &st) == 0 ? 0 : errno;
  if (error == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && isFile(target, st)) {
    error = writeBeside(target, bytes, &st);
    if (error != -1) {
      ::close(fd);
      return error;
    }
    error = 0;
  }
  // A FIFO with a reader, a terminal: from here on writes wait as usual.
  const int flags = ::fcntl(fd, F_GETFL);
  if (error == 0 && (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)) error = errno;
  if (error == 0) error = S_ISREG(st.st_mode) ? writeInPlace(fd, bytes) : writeAll(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

}  // namespace

std::optional<std::string> writtenPath(const std::string& path) { return followLinks(path, false); }

bool isProtectedLink(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return false;
  struct stat parent {};
  if (::stat(directoryOf(path).c_str(), &parent) != 0) return false;
  const bool sticky = (parent.st_mode & S_ISVTX) != 0 && (parent.st_mode & S_IWOTH) != 0;
  return sticky && link.st_uid != ::geteuid() && link.st_uid != parent.st_uid;
}

std::optional<std::string> danglingTarget(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
  if (::stat(path.c_str(), &st) == 0 || errno != ENOENT) return std::nullopt;
  return writtenPath(path);
}

std::optional<std::string> writeFileWhole(const std::string& path, std::string_view bytes,
                                          const char* what) {
  const auto failed = [&](int error) {
    return "zkp: cannot write " + std::string(what) + " to '" + path + "': " + std::strerror(error);
  };
  if (path == "-") {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0) {
      return failed(errno);
    }
    return std::nullopt;
  }
  // The links are looked at on the way for a protected one; the chain's
  // end is where a new page is made.
  const std::optional<std::string> target = followLinks(path, true);
  if (!target) return failed(errno);
  bool noReader = false;
  const int error = writePage(path, *target, bytes, noReader);
  if (noReader) {
    return "zkp: cannot write " + std::string(what) + " to '" + path +
           "': it is a FIFO that nothing reads";
  }
  if (error != 0) return failed(error);
  return std::nullopt;
}

std::optional<FileIdentity> fileIdentity(const std::string& path, bool standardOutput) {
  struct stat st {};
  const bool dash = path == "-";
  const int found = dash ? ::fstat(standardOutput ? STDOUT_FILENO : STDIN_FILENO, &st)
                         : ::stat(path.c_str(), &st);
  if (found == 0) {
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    return FileIdentity{static_cast<unsigned long long>(st.st_dev),
                        static_cast<unsigned long long>(st.st_ino), ""};
  }
  if (dash || errno != ENOENT) return std::nullopt;
  // A file yet to be made, perhaps through a dangling link: the name that
  // writing it would make.
  const std::optional<std::string> made = writtenPath(path);
  if (!made || ::stat(directoryOf(*made).c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{static_cast<unsigned long long>(st.st_dev),
                      static_cast<unsigned long long>(st.st_ino), nameIn(*made)};
}

void OutputCloser::operator()(std::FILE* f) const {
  if (f != nullptr && f != stdout) std::fclose(f);
}

std::variant<OutputFile, std::string> openOutputFile(const std::string& path, const char* what,
                                                     bool* made) {
  *made = false;
  if (path == "-") return OutputFile(stdout);
  const auto failed = [&] { return outputError(path, what, errno); };
  // Through a dangling link, the file made is the link's target.
  struct stat st {};
  const bool existed = ::stat(path.c_str(), &st) == 0;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return failed();
  *made = !existed;
  OutputFile file(::fdopen(fd, "w"));
  if (!file) {
    const std::string error = failed();
    ::close(fd);
    return error;
  }
  return file;
}

void emptyOutputFile(std::FILE* file) {
  if (file != stdout) (void)::ftruncate(fileno(file), 0);
}

std::optional<std::string> outputRefusal(const std::string& path, const char* what) {
  if (path == "-") return std::nullopt;
  const int error = foreseenWriteError(path, false);
  if (error == 0) return std::nullopt;
  return outputError(path, what, error);
}

int foreseenWriteError(const std::string& path, bool fresh) {
  struct stat st {};
  // O_EXCL refuses any name that is there, a link to nothing included.
  if (fresh && ::lstat(path.c_str(), &st) == 0) return EEXIST;
  if (!fresh && ::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
  }
  if (errno != ENOENT) return errno;
  // A file yet to be made (through a link to nothing, where it is one):
  // its folder must be there and take it.
  const std::string dir = directoryOf(fresh ? path : writtenPath(path).value_or(path));
  return ::access(dir.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

}  // namespace zkp
