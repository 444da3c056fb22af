#include "terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "terminal/signal_shared.h"

namespace zkp::terminal_signals {
namespace {

// The signals whose default action ends the process, caught so that the
// terminal is given back first. A fault is delivered even where it is
// ignored, so it is always caught; any other signal only where it has its
// default action, so that one the game was started with ignored stays
// ignored, and one that a tool has its own handler for keeps it (a
// profiler's SIGPROF). SIGKILL cannot be caught. SIGPIPE and SIGXFSZ are
// left to the program, which ignores them and takes a closed pipe or a file
// grown too large as a failed write. The real-time signals end the process
// too.
struct Ending {
  int sig;
  bool fault;
};
constexpr Ending kEnding[] = {
    {SIGINT, false},    {SIGTERM, false}, {SIGHUP, false},  {SIGQUIT, false},
    {SIGUSR1, false},   {SIGUSR2, false}, {SIGALRM, false}, {SIGVTALRM, false},
    {SIGPROF, false},   {SIGXCPU, false}, {SIGIO, false},
#ifdef SIGPWR
    {SIGPWR, false},
#endif
#ifdef SIGSTKFLT
    {SIGSTKFLT, false},
#endif
    {SIGSEGV, true},    {SIGABRT, true},  {SIGBUS, true},   {SIGFPE, true},
    {SIGILL, true},     {SIGTRAP, true},  {SIGSYS, true},
};
constexpr std::size_t kMaxBytes = 512;

struct Bytes {
  char data[kMaxBytes];
  std::size_t size = 0;
};

// What the handlers need to give the terminal back and to take it again.
struct Restore {
  int fd = -1;
  termios shell{};
  termios game{};
  Bytes leave;
  Bytes enter;
};

SignalShared<Restore> shared;

// The actions found before arm(), put back by disarm(); only the normal
// flow reads them.
struct Saved {
  bool caught[NSIG]{};
  struct sigaction action[NSIG];
  struct sigaction stop;
  struct sigaction cont;
  bool resizeWrapped = false;
  struct sigaction resize;  // curses' own, which onResize calls first
};

Saved saved;
// Lock-free, so that the handlers may use them; a handler that sees `armed`
// sees `shared` as it was published before.
std::atomic<bool> armed{false};
std::atomic<bool> resumed{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// The wake pipe's ends: made once, the first time the signals are armed,
// and kept for the process's life, so that a handler never writes to a
// descriptor that has been closed and perhaps opened again as another file.
std::atomic<int> wakeWrite{-1};
int wakeRead = -1;
static_assert(std::atomic<int>::is_always_lock_free);

void keep(Bytes& to, std::string_view from) {
  to.size = std::min(from.size(), kMaxBytes);
  std::memcpy(to.data, from.data(), to.size);
}

// Everything below runs inside signal handlers: write (to the terminal and
// to the wake pipe), tcsetattr, tcgetpgrp, sigaction, sigprocmask, kill and
// raise only.
void writeAll(int fd, const Bytes& b) {
  std::size_t done = 0;
  while (done < b.size) {
    const ssize_t n = write(fd, b.data + done, b.size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

void setModes(int fd, const termios& t) {
  while (tcsetattr(fd, TCSANOW, &t) == -1 && errno == EINTR) {
  }
}

// A process in the background would be stopped by SIGTTOU here, inside the
// handler, so only the foreground process touches the terminal.
void giveBack() {
  const Restore& r = shared.current();
  if (!armed || tcgetpgrp(r.fd) != getpgrp()) return;
  writeAll(r.fd, r.leave);
  setModes(r.fd, r.shell);
}

// After the flag that says why, so that the reader, woken, finds it set. A
// full pipe (EAGAIN) already holds a wake-up that nobody has taken yet.
void wake() {
  const int fd = wakeWrite.load();
  if (fd < 0) return;
  const char byte = 0;
  while (write(fd, &byte, 1) == -1 && errno == EINTR) {
  }
}

void takeBack() {
  const Restore& r = shared.current();
  setModes(r.fd, r.game);
  writeAll(r.fd, r.enter);
  resumed = true;
  wake();
}

extern "C" void onEnding(int sig) {
  giveBack();
  armed = false;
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

extern "C" void onStop(int);

// Gives the terminal back, stops this process (or its whole process group,
// as a terminal's Ctrl+Z would) and, once continued, takes the terminal
// again. SIGTSTP is held back until its action is the default one, so that
// the stop comes only after the terminal is the shell's again.
void stopThenContinue(bool wholeGroup) {
  sigset_t stop;
  sigset_t before;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_BLOCK, &stop, &before);
  giveBack();
  install(SIGTSTP, SIG_DFL, 0, nullptr);
  if (wholeGroup) {
    kill(0, SIGTSTP);
  } else {
    raise(SIGTSTP);
  }
  // The stop acts as SIGTSTP is let through. Here after SIGCONT, or at once
  // when the stop was refused (an orphaned process group discards it).
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  install(SIGTSTP, onStop, SA_RESTART, nullptr);
  takeBack();
}

// A SIGTSTP sent from outside stops this process only, as it would a
// program that leaves SIGTSTP alone.
extern "C" void onStop(int) {
  const int savedErrno = errno;
  if (armed) stopThenContinue(false);
  errno = savedErrno;
}

// A stop by SIGSTOP cannot be seen; the shell may have changed the settings
// while the process stood still.
extern "C" void onContinue(int) {
  const int savedErrno = errno;
  if (armed && tcgetpgrp(shared.current().fd) == getpgrp()) takeBack();
  errno = savedErrno;
}

// Curses' handler notes the resize for its next read; the byte makes sure
// that the read comes.
extern "C" void onResize(int sig, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  const struct sigaction& curses = saved.resize;
  if ((curses.sa_flags & SA_SIGINFO) != 0) {
    curses.sa_sigaction(sig, info, context);
  } else {
    curses.sa_handler(sig);
  }
  wake();
  errno = savedErrno;
}

extern "C" void atExit() { giveBack(); }

void catchEnding(int sig, bool fault) {
  struct sigaction found {};
  if (sigaction(sig, nullptr, &found) != 0) return;
  if (!fault && found.sa_handler != SIG_DFL) return;
  install(sig, onEnding, SA_RESETHAND | SA_NODEFER, &saved.action[sig]);
  saved.caught[sig] = true;
}

}  // namespace

void arm(int fd, const termios& shell) {
  shared.update([&](Restore& r) {
    r.fd = fd;
    r.shell = shell;
    r.game = shell;
    r.leave.size = 0;
    r.enter.size = 0;
  });
  static bool hooked = false;
  if (!hooked) hooked = std::atexit(atExit) == 0;
  if (wakeRead < 0) {
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
      wakeRead = ends[0];
      wakeWrite = ends[1];
    }
  }
  drainWake();
  for (const Ending& e : kEnding) catchEnding(e.sig, e.fault);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) catchEnding(sig, false);
  // A read inside curses goes on after these; the poll() that waits for a
  // key returns all the same (it is never restarted, and the wake pipe
  // ends it when they came just before it), and the reader sees that it
  // has to repaint.
  install(SIGTSTP, onStop, SA_RESTART, &saved.stop);
  install(SIGCONT, onContinue, SA_RESTART, &saved.cont);
  armed = true;
}

void setSequences(std::string_view leave, std::string_view enter) {
  shared.update([&](Restore& r) {
    keep(r.leave, leave);
    keep(r.enter, enter);
  });
}

void setGameMode(const termios& game) {
  shared.update([&](Restore& r) { r.game = game; });
}

void disarm() {
  armed = false;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (saved.caught[sig]) sigaction(sig, &saved.action[sig], nullptr);
    saved.caught[sig] = false;
  }
  sigaction(SIGTSTP, &saved.stop, nullptr);
  sigaction(SIGCONT, &saved.cont, nullptr);
  if (saved.resizeWrapped) sigaction(SIGWINCH, &saved.resize, nullptr);
  saved.resizeWrapped = false;
}

bool takeResumed() { return resumed.exchange(false); }

int wakeFd() { return wakeRead; }

void drainWake() {
  if (wakeRead < 0) return;
  char bytes[64];
  while (read(wakeRead, bytes, sizeof bytes) > 0) {
  }
}

void wakeOnResize() {
  if (saved.resizeWrapped || wakeRead < 0) return;
  struct sigaction found {};
  if (sigaction(SIGWINCH, nullptr, &found) != 0) return;
  // Where curses has put no handler it gives no resize to wake for.
  const bool handled = (found.sa_flags & SA_SIGINFO) != 0 ||
                       (found.sa_handler != SIG_DFL && found.sa_handler != SIG_IGN);
  if (!handled) return;
  saved.resize = found;
  struct sigaction action {};
  action.sa_sigaction = onResize;
  action.sa_flags = found.sa_flags | SA_SIGINFO;
  action.sa_mask = found.sa_mask;
  // saved.resize, which onResize reads, is stored before it is installed.
  if (sigaction(SIGWINCH, &action, nullptr) == 0) saved.resizeWrapped = true;
}

void suspend() {
  if (armed) stopThenContinue(true);
}

}  // namespace zkp::terminal_signals
