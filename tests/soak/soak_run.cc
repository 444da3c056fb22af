#include "tests/soak/soak_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "tests/frame_text.h"

namespace zkp::soak {
namespace {

// Samples at 1, 2, 5, 10, 20, 50 ... shows, at every twentieth of the run
// and after the last show but one. The report after the last show is left
// out: the exit follows at once, and its first exception pages in the
// unwinding tables, which is no growth from show to show.
bool sampleAt(int show, int shows) {
  if (show >= shows) return false;
  if (show == shows - 1 || show % std::max(1, shows / 20) == 0) return true;
  for (int decade = 1; decade <= show; decade *= 10) {
    if (show == decade || show == 2 * decade || show == 5 * decade) return true;
  }
  return false;
}

long statusField(pid_t pid, std::string_view field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field)) return std::strtol(line.c_str() + field.size(), nullptr, 10);
  }
  return -1;
}

// Reads the frames as the child writes them, one line at a time, and checks
// each line that matters.
class FrameChecker {
 public:
  FrameChecker(const SoakScript& script, const SoakPlan& plan, SoakReport& report, pid_t child)
      : script_(script), plan_(plan), report_(report), child_(child) {}

  void line(std::string_view text) {
    if (const std::optional<testing::FrameHeader> h = testing::parseFrameHeader(text)) {
      return header(*h);
    }
    if (text.starts_with("you have $")) return money(text);
    if (text.starts_with("Thanks for playing")) farewell_ = true;
    if (text == "Redo from start") fault("an answer was refused: the script fell out of step");
    if (text.starts_with("ZKP is now bankrupt")) fault("the promotion went bankrupt");
    if (text.find("you're fired") != std::string_view::npos) fault("the promoter was fired");
  }

  // After the end of the output.
  void finish() {
    if (!endFrame_) fault("the last frame is not the end frame");
    if (!farewell_) fault("the run did not end at the hub's exit");
    if (report_.frames != script_.frames) fault("the binary took another number of frames");
    if (report_.money.size() != script_.money.size()) fault("money reports are missing");
  }

 private:
  void fault(std::string why) {
    if (report_.problem.empty()) report_.problem = std::move(why);
  }

  void header(const testing::FrameHeader& h) {
    if (h.number != ++report_.frames) fault("frames are not numbered in turn");
    endFrame_ = h.reason == FrameReason::End;
    farewell_ = false;
  }

  void money(std::string_view text) {
    const auto value =
        static_cast<std::int32_t>(std::strtol(std::string(text.substr(10)).c_str(), nullptr, 10));
    const std::size_t i = report_.money.size();
    const std::int32_t before = i == 0 ? 0 : report_.money.back();
    report_.money.push_back(value);
    if (i >= script_.money.size() || script_.money[i] != value) {
      fault("money report " + std::to_string(i) + " differs from what the bot saw");
    }
    if (value < 0) fault("money went below 0");
    if (value < before) fault("money went down");
    if (before == kMoneyCeiling && value != kMoneyCeiling) fault("money left its ceiling");
    if (value == kMoneyCeiling && report_.firstShowAtCeiling < 0) {
      report_.firstShowAtCeiling = static_cast<int>(i);
    }
    const int show = static_cast<int>(i);  // report i follows show i
    // The child runs a little ahead of the reader; once it has ended
    // there is nothing left to read.
    if (!sampleAt(show, plan_.shows)) return;
    const MemorySample sample{show, statusField(child_, "VmRSS:"), statusField(child_, "VmStk:")};
    if (sample.residentKb >= 0) report_.samples.push_back(sample);
  }

  const SoakScript& script_;
  const SoakPlan& plan_;
  SoakReport& report_;
  pid_t child_;
  bool endFrame_ = false;
  bool farewell_ = false;
};

void readFrames(int fd, FrameChecker& checker) {
  std::string buffer(1 << 20, '\0');
  std::string partial;
  for (;;) {
    const ssize_t got = read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    std::string_view chunk(buffer.data(), static_cast<std::size_t>(got));
    for (std::size_t end; (end = chunk.find('\n')) != std::string_view::npos;) {
      if (partial.empty()) {
        checker.line(chunk.substr(0, end));
      } else {
        partial.append(chunk.substr(0, end));
        checker.line(partial);
        partial.clear();
      }
      chunk.remove_prefix(end + 1);
    }
    partial.append(chunk);
  }
}

// In the child: the binary run in `dir`, its frames to `out` and its
// standard error to DIR/stderr.txt. Where it cannot be run, the child says
// why on that standard error (the soak's own until it is moved) and exits
// 127, as a shell does.
[[noreturn]] void execBinary(const std::string& binary, const std::string& dir,
                             const std::string& clock, int out) {
  const std::string err = dir + "/stderr.txt";
  const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (errFd < 0 || chdir(dir.c_str()) != 0 || dup2(out, 1) < 0 || dup2(errFd, 2) < 0) {
    std::fprintf(stderr, "soak: cannot run the game in %s: %s\n", dir.c_str(),
                 std::strerror(errno));
    _exit(127);
  }
  execl(binary.c_str(), binary.c_str(), "--script", "soak.keys", "--frames", "-", "--clock",
        clock.c_str(), static_cast<char*>(nullptr));
  std::fprintf(stderr, "soak: cannot run %s: %s\n", binary.c_str(), std::strerror(errno));
  _exit(127);
}

std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

SoakReport runSoak(const std::string& binary, const SoakScript& script, const SoakPlan& plan,
                   const std::string& dir) {
  SoakReport report;
  std::ofstream keys(dir + "/soak.keys", std::ios::binary);
  keys << script.keys;
  keys.close();
  if (!keys) {
    report.problem = "cannot write the key script " + dir + "/soak.keys";
    return report;
  }
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    report.problem = "no pipe";
    return report;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    execBinary(binary, dir, clockArgument(plan.clock), pipeFds[1]);
  }
  close(pipeFds[1]);
  FrameChecker checker(script, plan, report, child);
  readFrames(pipeFds[0], checker);
  close(pipeFds[0]);

  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  report.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  report.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  report.peakResidentKb = usage.ru_maxrss;
  report.userSeconds = static_cast<double>(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec / 1e6;
  report.systemSeconds = static_cast<double>(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec / 1e6;
  checker.finish();
  const std::string err = readWhole(dir + "/stderr.txt");
  if (report.exitStatus != 0) {
    report.problem = "exit status " + std::to_string(report.exitStatus);
    if (!err.empty()) report.problem += ", standard error: " + err;
  }
  if (!err.empty() && report.problem.empty()) report.problem = "standard error: " + err;
  return report;
}

Growth growthAfter(const SoakReport& report, int fromShow) {
  Growth g;
  const MemorySample* first = nullptr;
  for (const MemorySample& s : report.samples) {
    if (s.show < fromShow) continue;
    if (first == nullptr) first = &s;
    g.residentKb = std::max(g.residentKb, s.residentKb - first->residentKb);
    g.stackKb = std::max(g.stackKb, s.stackKb - first->stackKb);
  }
  return g;
}

}  // namespace zkp::soak
