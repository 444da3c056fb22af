#include "terminal/terminal_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace zkp::terminal_signals {
namespace {

bool readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

// Runs `body` in a child process that leads a session of its own with a
// pseudo-terminal as its controlling terminal, in the foreground, as the
// game is in a shell's; its process group is orphaned, so a stop is
// refused and the child goes on at once, as after a continue. Gives what
// `body` said, or why the child could not say it.
std::string inSession(const std::function<std::string(int tty)>& body) {
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return "no pseudo-terminal";
  int report[2];
  if (pipe(report) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    close(master);
    std::string said = "no session";
    if (setsid() != -1 && ioctl(slave, TIOCSCTTY, 0) == 0) said = body(slave);
    const ssize_t ignored = write(report[1], said.data(), said.size());
    static_cast<void>(ignored);
    _exit(0);
  }
  close(report[1]);
  close(slave);
  std::string said;
  char buffer[256];
  for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) {
    said.append(buffer, static_cast<std::size_t>(n));
  }
  close(report[0]);
  int status = 0;
  waitpid(child, &status, 0);
  close(master);
  if (!WIFEXITED(status)) return "the child died by signal " + std::to_string(WTERMSIG(status));
  return said;
}

void armOn(int tty) {
  termios shell{};
  tcgetattr(tty, &shell);
  arm(tty, shell);
  setSequences("\033[?1049l", "\033[?1049h");
}

// The wake pipe against a wait for a key that begins only after the
// handler has run: it has to find the pipe readable.
struct WakeCase {
  const char* what;
  void (*act)();
};

const WakeCase kWakeCases[] = {
    {"a stop from outside", [] { raise(SIGTSTP); }},
    {"a continue", [] { raise(SIGCONT); }},
    {"Ctrl+Z", [] { suspend(); }},
};

TEST(TerminalSignalsTest, TakingTheTerminalBackWakesAWaitThatBeginsAfterIt) {
  for (const WakeCase& c : kWakeCases) {
    const std::string said = inSession([&](int tty) {
      armOn(tty);
      if (wakeFd() < 0) return std::string("no wake pipe");
      std::string s = readable(wakeFd()) ? "woken before, " : "";
      c.act();
      s += takeResumed() ? "resumed" : "not resumed";
      s += readable(wakeFd()) ? ", woken" : ", not woken";
      drainWake();
      s += readable(wakeFd()) ? ", still readable" : ", drained";
      disarm();
      return s;
    });
    EXPECT_EQ(said, "resumed, woken, drained") << c.what;
  }
}

volatile sig_atomic_t cursesSaw = 0;
extern "C" void cursesResize(int) { cursesSaw = cursesSaw + 1; }

// Curses installs its SIGWINCH handler without SA_RESTART, so that a read
// it waits in ends; the handler that wakes keeps what curses chose.
TEST(TerminalSignalsTest, AResizeRunsCursesHandlerThenWakesWithCursesFlags) {
  for (const int flags : {0, SA_RESTART}) {
    const std::string said = inSession([&](int tty) {
      struct sigaction curses {};
      curses.sa_handler = cursesResize;
      curses.sa_flags = flags;
      sigemptyset(&curses.sa_mask);
      sigaddset(&curses.sa_mask, SIGUSR2);
      sigaction(SIGWINCH, &curses, nullptr);
      armOn(tty);
      wakeOnResize();
      struct sigaction wrapped {};
      sigaction(SIGWINCH, nullptr, &wrapped);
      std::string s = (wrapped.sa_flags & SA_RESTART) == flags ? "flags kept" : "flags changed";
      s += sigismember(&wrapped.sa_mask, SIGUSR2) == 1 ? ", mask kept" : ", mask lost";
      s += readable(wakeFd()) ? ", woken before" : "";
      raise(SIGWINCH);
      s += cursesSaw == 1 ? ", curses saw it" : ", curses did not see it";
      s += readable(wakeFd()) ? ", woken" : ", not woken";
      disarm();
      struct sigaction after {};
      sigaction(SIGWINCH, nullptr, &after);
      s += after.sa_handler == cursesResize && (after.sa_flags & SA_RESTART) == flags
               ? ", curses' handler back"
               : ", another handler left";
      return s;
    });
    EXPECT_EQ(said, "flags kept, mask kept, curses saw it, woken, curses' handler back")
        << "curses' flags " << flags;
  }
}

}  // namespace
}  // namespace zkp::terminal_signals
