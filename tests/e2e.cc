/*
 * Starts the zkp program as a child process and hands back its exit status and output, along with
 * file and text helpers for the tests around such runs. runZkp and runZkpAs share run(), which
 * feeds and drains pipes in one poll loop, while runZkpWithOutput works through files and only has
 * to wait. A child that fails a checked setup step, or cannot start the program, exits with 125,
 * 126 or 127, which notRunAs puts into words.
 */
#include "tests/e2e.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/temp_dir.h"

namespace zkp::testing {

const char* zkpBinary() {
  const char* given = std::getenv("ZKP_E2E_BINARY");
  // A variable set to the empty string counts as unset.
  return given != nullptr && *given != '\0' ? given : ZKP_BINARY;
}

std::vector<std::string> zkpCommand() {
  const char* given = std::getenv("ZKP_E2E_COMMAND");
  if (given == nullptr || *given == '\0') return {zkpBinary()};
  std::vector<std::string> words;
  std::istringstream in(given);
  // Words split at white space alone; quotes have no meaning here, so a path with a space in it
  // would become two words.
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

namespace {

RunResult run(const std::vector<std::string>& args, const std::string& input,
              const std::string& dir, int uid) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
  const std::vector<std::string> command = zkpCommand();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // The child must drop its own copy of in[1] too, or its standard input would never reach end
    // of file.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    if (uid >= 0) {
      const auto id = static_cast<uid_t>(uid);
      // Groups go first: once setuid has given up root, setgroups and setgid would be refused.
      if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0) _exit(125);
    }
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    argv.reserve(command.size() + args.size() + 1);
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Looks argv[0] up in PATH, so a bare word such as "node" works; it returns only on failure.
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(in[0]);
  // While the parent held a write end, read would never return 0 and the loop below would not end.
  close(out[1]);
  close(err[1]);
  RunResult result;
  std::size_t written = 0;
  int inFd = in[1];
  if (input.empty()) close(inFd), inFd = -1;
  // drain reads until nothing is left, so a blocking read would get stuck on one pipe while the
  // other fills up.
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  fcntl(err[0], F_SETFL, O_NONBLOCK);
  bool outOpen = true, errOpen = true;
  while (outOpen || errOpen) {
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
    poll(fds, inFd >= 0 ? 3 : 2, -1);
    char buf[65536];
    auto drain = [&](int fd, std::string& into, bool& open) {
      for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
          into.append(buf, static_cast<std::size_t>(n));
        } else {
          // Zero means that no writer is left; a negative result is mostly "nothing yet", so the
          // stream stays open for the next poll.
          if (n == 0) open = false;
          return;
        }
      }
    };
    if (outOpen) drain(out[0], result.out, outOpen);
    if (errOpen) drain(err[0], result.err, errOpen);
    if (inFd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      const ssize_t n = write(inFd, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 || written == input.size()) close(inFd), inFd = -1;
    }
  }
  if (inFd >= 0) close(inFd);
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by signal 9, for example, gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace

RunResult runZkp(const std::vector<std::string>& args, const std::string& input,
                 const std::string& dir) {
  // A negative uid keeps the caller's own user.
  return run(args, input, dir, -1);
}

RunResult runZkpAs(uid_t uid, const std::vector<std::string>& args, const std::string& dir) {
  return run(args, "", dir, static_cast<int>(uid));
}

const char* notRunAs(const RunResult& r) {
  switch (r.status) {
    case 125: return "cannot switch to another user (not root)";
    case 126: return "that user cannot enter the directory";
    case 127: return "that user cannot run the program";
    default: return nullptr;
  }
}

RunResult runZkpWithOutput(const std::vector<std::string>& args, const std::string& input,
                           const std::string& dir, const std::string& output,
                           const std::function<bool()>& confine) {
  // Both files sit in `dir` while the program runs, so it can see them there.
  const std::string in = dir + "/.stdin", err = dir + "/.stderr";
  writeFile(in, input);
  const pid_t pid = fork();
  if (pid == 0) {
    // The files are opened before chdir, so relative paths still count from the caller's
    // directory.
    const int inFd = open(in.c_str(), O_RDONLY);
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Without O_CREAT the output must already exist, else the status is 126.
    const int outFd = output.empty() ? -1 : open(output.c_str(), O_WRONLY);
    if (inFd < 0 || errFd < 0 || (!output.empty() && outFd < 0)) _exit(126);
    if (dup2(inFd, 0) < 0 || dup2(errFd, 2) < 0) _exit(126);
    if (outFd >= 0 ? dup2(outFd, 1) < 0 : close(1) != 0) _exit(126);
    for (int fd : {inFd, errFd, outFd}) {
      // Descriptors 0 to 2 are the ones just set up and must stay; the test also passes over an
      // outFd of -1.
      if (fd > 2) close(fd);
    }
    if (chdir(dir.c_str()) != 0) _exit(126);
    // Runs after the files are open and the directory is entered, so its limits don't hinder the
    // setup but do hold for execv.
    if (confine && !confine()) _exit(125);
    std::vector<char*> argv{const_cast<char*>(zkpBinary())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  RunResult result;
  int status = 0;
  // The status is still -1 here, which no finished run gives.
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.err = readFile(err);
  std::remove(in.c_str());
  std::remove(err.c_str());
  return result;
}

std::string makeTempDir() {
  // A deque grows at its end without moving the elements it holds, so each TempDir stays put until
  // exit.
  static std::deque<TempDir> made;  // each goes at the program's end
  return made.emplace_back().path();
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // a caller starts a child that reads them.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    names.push_back(e.path().filename().string());
  }
  // Directory iteration has no set order.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    // Without a final line feed `end` is npos and substr stops at the text's end: "a\n\nb" gives
    // "a", "" and "b", while "a\n" gives only "a".
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

std::string shortGameKeys() {
  std::string keys = "Ace\n\n1\nA\nB\nn\n";
  for (int match = 2; match <= 5; ++match) keys += "A\nB\nx\n";
  keys += "B\nx\n";
  // The count has to fit the waits: one key too many or too few would shift the answers after it
  // to the wrong prompts.
  keys += std::string(52, 'k');  // the bout's lines, the ratings, the verdict
  return keys + "2\n2\nk5\n";
}

}  // namespace zkp::testing
