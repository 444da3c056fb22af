#include "plain/line_keyboard.h"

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

// The most read from the input at a time. A line may be any longer: it
// is taken in parts of at most this many bytes.
constexpr std::size_t kBlock = 4096;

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

// The keys a character gives a line: characters and tabs only.
void addKey(char32_t c, std::deque<Key>& keys) {
  const Key key = keyOfCharacter(c);
  if (key.name == KeyName::Char || key.name == KeyName::Tab) keys.push_back(key);
}

}  // namespace

std::vector<Key> keysOfLine(std::string_view line) {
  std::deque<Key> keys;
  LineKeys().take(line, true, keys);
  return {keys.begin(), keys.end()};
}

// An escape sequence is ESC [, its parameter bytes and one final byte, or
// ESC O and one byte, or ESC alone; the line's end cuts one short.
void LineKeys::take(std::string_view part, bool ends, std::deque<Key>& keys) {
  std::string joined;
  if (!held_.empty()) {
    joined = std::move(held_) + std::string(part);
    held_.clear();
    part = joined;
  }
  for (std::size_t i = 0; i < part.size();) {
    const auto b = static_cast<unsigned char>(part[i]);
    switch (in_) {
      case In::Escape:
        in_ = b == '[' ? In::Csi : b == 'O' ? In::Ss3 : In::Text;
        if (in_ != In::Text) ++i;
        continue;
      case In::Csi:
        if (b < 0x20 || b > 0x3F) in_ = In::Text;
        ++i;
        continue;
      case In::Ss3:
        in_ = In::Text;
        ++i;
        continue;
      case In::Text: break;
    }
    if (b == 0x1B) {
      in_ = In::Escape;
      ++i;
      continue;
    }
    // A character whose last bytes are still to come waits for them.
    if (!ends && i + utf8SequenceLength(b) > part.size()) {
      held_ = part.substr(i);
      return;
    }
    addKey(nextCodePoint(part, i), keys);
  }
  if (ends) in_ = In::Text;
}

LineKeyboard::LineKeyboard(int fd, PlainText& text)
    : fd_(fd), text_(text), terminal_(isatty(fd) != 0) {
  takeInterrupt();
}

LineKeyboard::~LineKeyboard() { giveInterruptBack(); }

TimedKeyboard::Wait LineKeyboard::nextWithin(int milliseconds) {
  for (;;) {
    if (!keys_.empty()) {
      const Key key = keys_.front();
      keys_.pop_front();
      return {key};
    }
    // Once the output is gone, no one sees what the keys would do.
    if (end_ || !text_.ok()) return {Key::none(), true};
    const bool starts = !lineOpen_;
    std::string part;
    bool over = false;
    bool lineEnd = false;
    // A line begun is the player's key, waited for to its end. Where the
    // input cannot be polled, a wait with a limit would sleep out its time
    // blind to the lines typed, and a key pressed for the player would
    // leave theirs to the waits after: such an input is waited for.
    const int limit = kPosixInput && starts ? milliseconds : -1;
    switch (read(limit, part, over, lineEnd)) {
      case Got::Interrupt: return {Key::ctrl('C')};
      case Got::Nothing:
        if (limit >= 0) return {};
        [[fallthrough]];
      case Got::End: end_ = true; return {Key::none(), true};
      case Got::Line: break;
    }
    // The wait that the line's first part meets takes the whole line.
    if (starts) {
      answer_ = text_.waitReason() == FrameReason::Answer;
      shown_ = LineEditor();
    }
    if (answer_) {
      const std::size_t before = keys_.size();
      lineKeys_.take(part, over, keys_);
      if (terminal_) {
        for (std::size_t k = before; k < keys_.size(); ++k) shown_.apply(keys_[k]);
      }
    }
    if (over) {
      if (terminal_) text_.echoed(lineEnd, answer_ ? shown_.text().size() : 0);
      keys_.push_back(Key::named(KeyName::Enter));
    }
  }
}

LineKeyboard::Got LineKeyboard::read(int milliseconds, std::string& part, bool& over,
                                     bool& lineEnd) {
  const auto give = [&](std::size_t take, bool ended, bool withLineEnd) {
    part.assign(buffer_, 0, take);
    buffer_.erase(0, take + (withLineEnd ? 1 : 0));
    over = ended;
    lineEnd = withLineEnd;
    lineOpen_ = !ended;
    return Got::Line;
  };
  for (;;) {
    const std::size_t end = buffer_.find('\n');
    if (end != std::string::npos) return give(end, true, true);
    // From a pipe, what has come of a line is given as it comes.
    if (!buffer_.empty()) return give(buffer_.size(), false, false);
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
    char bytes[kBlock];
    const ssize_t got = ::read(fd_, bytes, sizeof bytes);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) {
      // The last line, with no line end, is over.
      if (lineOpen_) return give(0, true, false);
      return Got::End;
    }
    buffer_.assign(bytes, static_cast<std::size_t>(got));
    // A terminal gives a line ended by Ctrl+D, rather than Enter, as it is.
    if (terminal_ && bytes[got - 1] != '\n' && buffer_.find('\n') == std::string::npos) {
      return give(buffer_.size(), true, false);
    }
  }
}

void LineKeyboard::discardTypeAhead() {
  if (!terminal_) return;
  keys_.clear();
  buffer_.clear();
  lineOpen_ = false;
  lineKeys_ = LineKeys();
  if (kPosixInput) tcflush(fd_, TCIFLUSH);
}

bool LineKeyboard::pressedWithin(int milliseconds) {
  std::string part;
  bool over = false;
  bool lineEnd = false;
  if (end_) {
    // Nothing more can come from the input but Ctrl+C.
    pollfd in{interruptPipe[0], POLLIN, 0};
    if (interruptPipe[0] >= 0 && poll(&in, 1, milliseconds) > 0) return takeInterruptByte();
    if (interruptPipe[0] < 0) poll(nullptr, 0, milliseconds);
    return false;
  }
  switch (read(milliseconds, part, over, lineEnd)) {
    case Got::Line:
    case Got::Interrupt: return true;
    case Got::End: end_ = true; return false;
    case Got::Nothing: return false;
  }
  return false;
}

}  // namespace zkp
