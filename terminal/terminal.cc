#include "terminal/terminal.h"

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "terminal/key_map.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminal_type.h"

namespace zkp {
namespace {

constexpr int kEscDelayMs = 25;  // curses' default of 1000 ms makes Esc feel dead
constexpr int kOut = STDOUT_FILENO;

// Terminal descriptions ask for delays as $<n>; the terminals of today need
// none, and the signal handlers, which send these bytes, cannot pad.
std::string withoutPadding(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      const std::size_t end = s.find('>', i);
      if (end != std::string_view::npos) {
        i = end;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

std::string capability(const char* name) {
  const char* s = tigetstr(name);
  // tigetstr gives (char*)-1 for a name that is no string capability.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return "";
  return withoutPadding(s);
}

// The game's texts and the Screen are Unicode; typed é is decoded only in a
// UTF-8 locale, so one is taken when the environment names none. Only the
// character type is set: nothing else in the program may follow the locale.
void useUtf8Characters() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

void writeOut(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

// Curses' modes: raw (Ctrl+C and Ctrl+Z arrive as keys), keys decoded, a
// short Esc delay, and reads that never wait (the poll in readInput does).
void setModes() {
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(kEscDelayMs);
  wtimeout(stdscr, 0);
  CursesView::prepare();
  const auto sequences = taughtSequences();
  for (std::size_t i = 0; i < sequences.size(); ++i) {
    define_key(sequences[i].bytes, kTaughtCodeBase + static_cast<int>(i));
  }
}

constexpr const char* kTryPlain = "; try --plain to play in plain lines";

// Why the game cannot take the terminal over; empty when it can, and then
// `shell` holds the terminal's settings as the game found them.
std::string refusalOf(termios& shell) {
  const char* const use =
      "; the game needs a terminal, or --script FILE, or --plain to play in plain lines";
  if (isatty(STDIN_FILENO) == 0) return std::string("standard input is not a terminal") + use;
  if (isatty(kOut) == 0 || tcgetattr(kOut, &shell) != 0) {
    return std::string("standard output is not a terminal") + use;
  }
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    return std::string("TERM is not set, so the terminal's type is unknown") + kTryPlain;
  }
  return "";
}

std::string unknownType(const char* type) {
  return std::string("the terminal type '") + type + "' (TERM) is not known here" + kTryPlain;
}

// Why a terminal of `type` cannot show the game; empty when it can.
std::string typeRefusal(const char* type) {
  switch (terminalType(type)) {
    case TerminalType::Unknown: return unknownType(type);
    case TerminalType::NoCursor:
      return std::string("the terminal type '") + type + "' (TERM) cannot move the cursor" +
             kTryPlain;
    case TerminalType::Usable: break;
  }
  return "";
}

}  // namespace

std::string Terminal::refusal() {
  termios shell{};
  std::string why = refusalOf(shell);
  if (why.empty()) why = typeRefusal(std::getenv("TERM"));
  return why;
}

std::unique_ptr<Terminal> Terminal::open(std::string* error) {
  termios shell{};
  *error = refusalOf(shell);
  if (!error->empty()) return nullptr;
  const char* type = std::getenv("TERM");
  *error = typeRefusal(type);
  if (!error->empty()) return nullptr;
  useUtf8Characters();
  // The handlers go in first: curses installs its own, which are not safe
  // in a signal handler, only where it finds the default action.
  terminal_signals::arm(kOut, shell);
  SCREEN* screen = newterm(type, stdout, stdin);
  if (screen == nullptr) {
    terminal_signals::disarm();
    *error = unknownType(type);
    return nullptr;
  }
  std::unique_ptr<Terminal> t(new Terminal());
  t->screen_ = screen;
  terminal_signals::wakeOnResize();
  setModes();
  terminal_signals::setSequences(
      capability("sgr0") + capability("rmkx") + capability("cnorm") + capability("rmcup"),
      capability("smcup") + capability("smkx"));
  t->altScreen_ = !capability("smcup").empty();
  termios game{};
  if (tcgetattr(kOut, &game) == 0) terminal_signals::setGameMode(game);
  return t;
}

Terminal::~Terminal() {
  if (!finished_) {
    endwin();
    terminal_signals::disarm();
  }
  delscreen(screen_);
}

Key Terminal::takeKey() {
  if (terminal_signals::takeResumed()) afterStop();
  // Keys typed while the game cannot be seen wait until it can.
  if (keys_.empty() || !CursesView::fits()) return Key::none();
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

Key Terminal::next() {
  for (;;) {
    if (const Key key = takeKey(); !key.isNone()) return key;
    if (!readInput()) return Key::none();
  }
}

TimedKeyboard::Wait Terminal::nextWithin(int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (const Key key = takeKey(); !key.isNone()) return {key};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() < 0) return {};
    if (!readInput(static_cast<int>(left.count()))) return {Key::none(), true};
    if (std::chrono::steady_clock::now() >= end && keys_.empty()) return {};
  }
}

bool Terminal::readInput(int milliseconds) {
  // Curses is asked only for what is there (the window's timeout is 0); the
  // wait itself is a poll() here, on the keyboard and the wake pipe, so that
  // a resize or a continue after a stop is seen while nothing is typed, even
  // one that came just before the wait began.
  wint_t ch = 0;
  const int got = wget_wch(stdscr, &ch);
  if (got == ERR) return waitForInput(milliseconds);
  if (got == KEY_CODE_YES) {
    if (ch == KEY_RESIZE) {
      view_.repaint();
    } else if (ch == KEY_SUSPEND) {
      terminal_signals::suspend();  // Ctrl+Z, where the description names it (linux)
    } else {
      keys_.push_back(keyFromCode(static_cast<int>(ch)));
    }
  } else if (ch == controlCode('Z')) {
    terminal_signals::suspend();  // Ctrl+Z: the keyboard never gives it
  } else if (ch == kEscCode) {
    takeEscape();
  } else {
    keys_.push_back(keyOfCharacter(static_cast<char32_t>(ch)));
  }
  return true;
}

bool Terminal::waitForInput(int milliseconds) {
  // A stop or a resize that came after the loop last looked, and before
  // this wait, left a byte in the wake pipe: the wait ends at once and the
  // loop looks again.
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {terminal_signals::wakeFd(), POLLIN, 0}};
  if (poll(fds, 2, milliseconds) < 0) return errno == EINTR;
  if ((fds[1].revents & POLLIN) != 0) terminal_signals::drainWake();
  // Hung up: the terminal has gone away, whatever is still buffered.
  return (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

// Curses gives Esc alone after its delay, or at once as the head of a
// sequence it does not know, whose other bytes are then waiting. Such a
// sequence (Shift+Up, say) is one key that means nothing.
void Terminal::takeEscape() {
  wint_t ch = 0;
  const int got = wget_wch(stdscr, &ch);
  if (got == OK && (ch == '[' || ch == 'O')) {
    skipSequence(ch == '[');
    keys_.push_back(Key::named(KeyName::Other));
  } else {
    keys_.push_back(Key::named(KeyName::Esc));
    if (got == OK) unget_wch(static_cast<wchar_t>(ch));
    if (got == KEY_CODE_YES) ungetch(static_cast<int>(ch));
  }
}

// Reads the rest of a control sequence: ESC [ parameters and intermediates
// up to a final byte (with the Linux console's ESC [ [ letter), or ESC O and
// one character. What does not belong to it is left for the next read.
void Terminal::skipSequence(bool csi) {
  wtimeout(stdscr, kEscDelayMs);
  bool first = true;
  for (;;) {
    wint_t ch = 0;
    const int got = wget_wch(stdscr, &ch);
    if (got == KEY_CODE_YES) ungetch(static_cast<int>(ch));
    if (got != OK || !csi) break;
    const bool linuxFunctionKey = first && ch == '[';
    first = false;
    if (linuxFunctionKey || (ch >= 0x20 && ch <= 0x3F)) continue;
    if (ch < 0x40 || ch > 0x7E) unget_wch(static_cast<wchar_t>(ch));
    break;
  }
  wtimeout(stdscr, 0);
}

void Terminal::afterStop() {
  // A resize while the process stood still signalled the shell, not us.
  winsize size{};
  if (ioctl(kOut, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS)) {
    resizeterm(size.ws_row, size.ws_col);
  }
  view_.repaint();
}

void Terminal::discardTypeAhead() {
  keys_.clear();
  flushinp();
}

void Terminal::present(const Screen& screen) { view_.present(screen); }

void Terminal::bell() { beep(); }

CardStore* Terminal::replayCard() { return nullptr; }

double Terminal::replaySpeed(double current) { return current; }

void Terminal::finish(const Screen& last) {
  if (finished_) return;
  finished_ = true;
  const bool shown = CursesView::fits() && view_.model() == last;
  const int lines = LINES;
  endwin();
  terminal_signals::disarm();
  if (altScreen_ || !shown) {
    // Leaving the alternate screen brought back what was there before the
    // game: the last screen goes below it, the prompt below that.
    writeOut(plainRows(last));
    return;
  }
  // Without an alternate screen the game's last screen is still there; the
  // cursor goes to the row after its last text.
  const std::string text = plainRows(last);
  const int rows = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  const std::string cup = capability("cup");
  if (cup.empty()) return;
  std::string move = withoutPadding(tiparm(cup.c_str(), std::min(rows, lines - 1), 0));
  if (rows >= lines) move += '\n';
  writeOut(move);
}

}  // namespace zkp
