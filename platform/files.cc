#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/key_script.h"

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

std::variant<std::vector<Key>, std::string> loadKeyScript(const std::string& path) {
  std::string why;
  const std::optional<std::string> bytes = readWholeFile(path, kMaxKeyScriptBytes, why);
  if (!bytes) return "zkp: cannot read key script '" + path + "': " + why;
  auto parsed = parseKeyScript(*bytes);
  if (auto* e = std::get_if<KeyScriptError>(&parsed)) {
    return "zkp: " + path + ":" + std::to_string(e->line) + ":" + std::to_string(e->column) + ": " +
           e->message;
  }
  return std::get<std::vector<Key>>(std::move(parsed));
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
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
  // What is not a plain file (/dev/null, a pipe) is written as it is:
  // renaming over it would put a file in its place.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return failed(errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const int error = written ? 0 : errno;
    if (std::fclose(f) != 0 && written) return failed(errno);
    if (!written) return failed(error);
    return std::nullopt;
  }
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return failed(errno);
  std::size_t done = 0;
  int error = 0;
  while (done < bytes.size() && error == 0) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno != EINTR) error = errno;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  // A new page is readable as any file the user makes is.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (error == 0 && ::fchmod(fd, 0666 & ~mask) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return failed(error);
  }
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
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  if (::stat(dir.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{static_cast<unsigned long long>(st.st_dev),
                      static_cast<unsigned long long>(st.st_ino),
                      slash == std::string::npos ? path : path.substr(slash + 1)};
}

void OutputCloser::operator()(std::FILE* f) const {
  if (f != nullptr && f != stdout) std::fclose(f);
}

namespace {

std::string outputError(const std::string& path, const char* what, int error) {
  return "zkp: cannot write " + std::string(what) + " to '" + path + "': " + std::strerror(error);
}

}  // namespace

std::variant<OutputFile, std::string> openOutputFile(const std::string& path, const char* what) {
  OutputFile file(path == "-" ? stdout : std::fopen(path.c_str(), "w"));
  if (!file) return outputError(path, what, errno);
  return file;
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
  // A file yet to be made: its folder must be there and take it.
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  return ::access(dir.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

}  // namespace zkp
