#include "platform/line_keyboard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "console/line_editor.h"
#include "console/utf8.h"

namespace zkp {
namespace {

// A line longer than this (a pipe with no line ends) is taken in pieces.
constexpr std::size_t kLongestLine = 4096;

// Whether the input can be polled and flushed. Emscripten's Node build
// reads standard input through Node's files, which can only be read: there
// a read waits for the input itself, a wait with a time limit (a replay
// watched on a terminal) waits out its time, and lines typed ahead stay.
#ifdef __EMSCRIPTEN__
constexpr bool kPosixInput = false;
#else
constexpr bool kPosixInput = true;
#endif

// SIGINT reaches the keyboard through a pipe, so that a wait for input
// sees it whenever it comes.
int interruptPipe[2] = {-1, -1};
struct sigaction shellInterrupt {};
bool interruptTaken = false;

extern "C" void onInterrupt(int) {
  const int saved = errno;
  const char byte = 'C';
  (void)!write(interruptPipe[1], &byte, 1);
  errno = saved;
}

void takeInterrupt() {
  struct sigaction found {};
  if (sigaction(SIGINT, nullptr, &found) != 0 || found.sa_handler == SIG_IGN) return;
  if (pipe2(interruptPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  interruptTaken = sigaction(SIGINT, &action, &shellInterrupt) == 0;
}

void giveInterruptBack() {
  if (interruptTaken) sigaction(SIGINT, &shellInterrupt, nullptr);
  interruptTaken = false;
  for (int& end : interruptPipe) {
    if (end >= 0) close(end);
    end = -1;
  }
}

bool takeInterruptByte() {
  char byte = 0;
  return interruptPipe[0] >= 0 && read(interruptPipe[0], &byte, 1) == 1;
}

// The length of the escape sequence at the start of `rest` (ESC [ or ESC O
// and what belongs to it); 1 for an ESC alone.
std::size_t escapeLength(std::string_view rest) {
  if (rest.size() < 2 || (rest[1] != '[' && rest[1] != 'O')) return 1;
  if (rest[1] == 'O') return std::min<std::size_t>(3, rest.size());
  std::size_t i = 2;
  while (i < rest.size() && rest[i] >= 0x20 && rest[i] <= 0x3F) ++i;
  return std::min(i + 1, rest.size());
}

}  // namespace

std::vector<Key> keysOfLine(std::string_view line) {
  std::vector<Key> keys;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == '\033') {
      i += escapeLength(line.substr(i));
      continue;
    }
    const char32_t c = nextCodePoint(line, i);
    const Key key = keyOfCharacter(c);
    if (key.name == KeyName::Char || key.name == KeyName::Tab) keys.push_back(key);
  }
  return keys;
}

LineKeyboard::LineKeyboard(int fd, PlainText& text)
    : fd_(fd), text_(text), terminal_(isatty(fd) != 0) {
  takeInterrupt();
}

LineKeyboard::~LineKeyboard() { giveInterruptBack(); }

std::optional<Key> LineKeyboard::next() {
  if (!keys_.empty()) {
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
  }
  // Once the output is gone, no one sees what the keys would do.
  if (end_ || !text_.ok()) return std::nullopt;
  std::string line;
  bool lineEnd = false;
  switch (read(-1, line, lineEnd)) {
    case Got::Interrupt: return Key::ctrl('C');
    case Got::End:
    case Got::Nothing: end_ = true; return std::nullopt;
    case Got::Line: break;
  }
  const Key enter = Key::named(KeyName::Enter);
  if (text_.waitReason() != FrameReason::Answer) {
    if (terminal_) text_.echoed(lineEnd, 0);
    return enter;
  }
  const std::vector<Key> keys = keysOfLine(line);
  if (terminal_) {
    LineEditor shown;
    for (const Key& key : keys) shown.apply(key);
    text_.echoed(lineEnd, shown.text().size());
  }
  keys_.assign(keys.begin(), keys.end());
  keys_.push_back(enter);
  return next();
}

LineKeyboard::Got LineKeyboard::read(int milliseconds, std::string& line, bool& lineEnd) {
  for (;;) {
    const std::size_t end = buffer_.find('\n');
    if (end != std::string::npos || buffer_.size() >= kLongestLine) {
      const std::size_t take = std::min(end, kLongestLine);
      line = buffer_.substr(0, take);
      lineEnd = take == end;
      buffer_.erase(0, take + (lineEnd ? 1 : 0));
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return Got::Line;
    }
    if (kPosixInput) {
      pollfd in[2] = {{fd_, POLLIN, 0}, {interruptPipe[0], POLLIN, 0}};
      const int ready = poll(in, interruptPipe[0] >= 0 ? 2 : 1, milliseconds);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) return Got::End;
      if (ready == 0) return Got::Nothing;
      if ((in[1].revents & POLLIN) != 0 && takeInterruptByte()) return Got::Interrupt;
      if (in[0].revents == 0) continue;
    } else if (milliseconds >= 0) {
      poll(nullptr, 0, milliseconds);
      return Got::Nothing;
    }
    char bytes[kLongestLine];
    const ssize_t got = ::read(fd_, bytes, sizeof bytes);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) {
      if (buffer_.empty()) return Got::End;
      // The last line, with no line end.
      line.swap(buffer_);
      buffer_.clear();
      lineEnd = false;
      return Got::Line;
    }
    buffer_.append(bytes, static_cast<std::size_t>(got));
    // A terminal gives a line ended by Ctrl+D, rather than Enter, as it is.
    if (terminal_ && bytes[got - 1] != '\n' && buffer_.find('\n') == std::string::npos) {
      line.swap(buffer_);
      buffer_.clear();
      lineEnd = false;
      return Got::Line;
    }
  }
}

void LineKeyboard::discardTypeAhead() {
  if (!terminal_) return;
  keys_.clear();
  buffer_.clear();
  if (kPosixInput) tcflush(fd_, TCIFLUSH);
}

bool LineKeyboard::pressedWithin(int milliseconds) {
  std::string line;
  bool lineEnd = false;
  if (end_) {
    // Nothing more can come from the input but Ctrl+C.
    pollfd in{interruptPipe[0], POLLIN, 0};
    if (interruptPipe[0] >= 0 && poll(&in, 1, milliseconds) > 0) return takeInterruptByte();
    if (interruptPipe[0] < 0) poll(nullptr, 0, milliseconds);
    return false;
  }
  switch (read(milliseconds, line, lineEnd)) {
    case Got::Line:
    case Got::Interrupt: return true;
    case Got::End: end_ = true; return false;
    case Got::Nothing: return false;
  }
  return false;
}

}  // namespace zkp
