#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "platform/key_script.h"

namespace zkp {

std::optional<std::string> readWholeFile(const std::string& path) {
  if (path == "-") {
    std::ostringstream s;
    s << std::cin.rdbuf();
    if (std::cin.bad()) return std::nullopt;
    return s.str();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::variant<std::vector<Key>, std::string> loadKeyScript(const std::string& path) {
  const std::optional<std::string> bytes = readWholeFile(path);
  if (!bytes) {
    return "zkp: cannot read key script '" + path + "': " + std::strerror(errno);
  }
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

void OutputCloser::operator()(std::FILE* f) const {
  if (f != nullptr && f != stdout) std::fclose(f);
}

std::variant<OutputFile, std::string> openOutputFile(const std::string& path, const char* what) {
  OutputFile file(path == "-" ? stdout : std::fopen(path.c_str(), "w"));
  if (!file) {
    return "zkp: cannot write " + std::string(what) + " to '" + path + "': " + std::strerror(errno);
  }
  return file;
}

}  // namespace zkp
