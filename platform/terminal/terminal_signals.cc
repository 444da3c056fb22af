#include "platform/terminal/terminal_signals.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zkp::terminal_signals {
namespace {

// The signals that end the process, in the order of `saved.ends`.
constexpr int kEnding[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                           SIGABRT, SIGBUS,  SIGFPE, SIGILL};
constexpr int kEndingCount = sizeof(kEnding) / sizeof(kEnding[0]);
constexpr std::size_t kMaxBytes = 512;

struct Bytes {
  char data[kMaxBytes];
  std::size_t size = 0;
};

// Written by the normal flow before the handlers are armed, read by them.
struct Store {
  int fd = -1;
  termios shell{};
  termios game{};
  Bytes leave;
  Bytes enter;
  struct sigaction ends[kEndingCount];
  struct sigaction stop;
  struct sigaction cont;
};

Store store;
volatile sig_atomic_t armed = 0;
volatile sig_atomic_t resumed = 0;

// A handler may run in the middle: it sees the old bytes or none.
void keep(Bytes& to, std::string_view from) {
  to.size = 0;
  const std::size_t size = std::min(from.size(), kMaxBytes);
  std::memcpy(to.data, from.data(), size);
  to.size = size;
}

// Everything below runs inside signal handlers: write, tcsetattr,
// tcgetpgrp, sigaction, sigprocmask and raise only.
void writeAll(const Bytes& b) {
  std::size_t done = 0;
  while (done < b.size) {
    const ssize_t n = write(store.fd, b.data + done, b.size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

void setModes(const termios& t) {
  while (tcsetattr(store.fd, TCSANOW, &t) == -1 && errno == EINTR) {
  }
}

// A process in the background would be stopped by SIGTTOU here, inside the
// handler, so only the foreground process touches the terminal.
void giveBack() {
  if (armed == 0 || tcgetpgrp(store.fd) != getpgrp()) return;
  writeAll(store.leave);
  setModes(store.shell);
}

void takeBack() {
  setModes(store.game);
  writeAll(store.enter);
  resumed = 1;
}

extern "C" void onEnding(int sig) {
  giveBack();
  armed = 0;
  // SA_RESETHAND made the action the default one and SA_NODEFER lets it act
  // at once: the process dies as the signal says (status, core dump).
  raise(sig);
}

void install(int sig, void (*handler)(int), int flags, struct sigaction* old) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, old);
}

extern "C" void onStop(int) {
  const int savedErrno = errno;
  if (armed != 0) {
    giveBack();
    // SIGTSTP is blocked inside its own handler: unblock it, or raise()
    // would only leave it pending and the process would not stop.
    install(SIGTSTP, SIG_DFL, 0, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP);
    // Here after SIGCONT, or at once when the stop was refused (an orphaned
    // process group discards it).
    sigprocmask(SIG_BLOCK, &set, nullptr);
    install(SIGTSTP, onStop, SA_RESTART, nullptr);
    takeBack();
  }
  errno = savedErrno;
}

// A stop by SIGSTOP cannot be seen; the shell may have changed the settings
// while the process stood still.
extern "C" void onContinue(int) {
  const int savedErrno = errno;
  if (armed != 0 && tcgetpgrp(store.fd) == getpgrp()) takeBack();
  errno = savedErrno;
}

extern "C" void atExit() { giveBack(); }

}  // namespace

void arm(int fd, const termios& shell) {
  store.fd = fd;
  store.shell = shell;
  store.game = shell;
  store.leave.size = 0;
  store.enter.size = 0;
  static bool hooked = false;
  if (!hooked) hooked = std::atexit(atExit) == 0;
  for (int i = 0; i < kEndingCount; ++i) {
    install(kEnding[i], onEnding, SA_RESETHAND | SA_NODEFER, &store.ends[i]);
  }
  // A read inside curses goes on after these; the poll() that waits for a
  // key returns all the same (it is never restarted), and the reader sees
  // that it has to repaint.
  install(SIGTSTP, onStop, SA_RESTART, &store.stop);
  install(SIGCONT, onContinue, SA_RESTART, &store.cont);
  armed = 1;
}

void setSequences(std::string_view leave, std::string_view enter) {
  keep(store.leave, leave);
  keep(store.enter, enter);
}

void setGameMode(const termios& game) { store.game = game; }

void disarm() {
  armed = 0;
  for (int i = 0; i < kEndingCount; ++i) sigaction(kEnding[i], &store.ends[i], nullptr);
  sigaction(SIGTSTP, &store.stop, nullptr);
  sigaction(SIGCONT, &store.cont, nullptr);
}

bool takeResumed() {
  if (resumed == 0) return false;
  resumed = 0;
  return true;
}

void suspend() { raise(SIGTSTP); }

}  // namespace zkp::terminal_signals
