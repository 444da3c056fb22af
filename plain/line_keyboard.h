#pragma once
// The keys of plain mode (--plain), read as lines from standard input: a
// terminal there stays in its normal mode, so that the reader's own line
// editing and echo serve. At an answer a line is its characters, typed,
// then Enter; at a key wait a line is one key press (Enter), whatever it
// holds. A line of any length is one line: it is read as it comes, a block
// at a time, and never held whole. Ctrl+C, which such a terminal turns into
// SIGINT, is the key Ctrl+C. The end of the input ends the game, as the end
// of a key script does.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/line_editor.h"
#include "console/seams.h"
#include "plain/plain_text.h"

namespace zkp {

// The keys a line gives to an answer: its characters and tabs. Control
// bytes and the escape sequences of keys that the line's editing left in
// it (an arrow key where the terminal has no editing of its own) mean
// nothing in a line and are left out.
std::vector<Key> keysOfLine(std::string_view line);

// The keys of a line, as keysOfLine() gives them, from the line's bytes
// in parts as they come: a character or an escape sequence split between
// two parts gives what it gives in the whole line.
class LineKeys {
 public:
  // Adds the keys of `part`, the line's next bytes, to `keys`; `ends`:
  // the line ends after them, and the next part begins another line.
  void take(std::string_view part, bool ends, std::deque<Key>& keys);

 private:
  // Where the line stands between parts: in its text, or in an escape
  // sequence begun in an earlier part (after ESC, ESC [ or ESC O).
  enum class In : std::uint8_t { Text, Escape, Csi, Ss3 };
  In in_ = In::Text;
  std::string held_;  // a character's first bytes, the rest still to come
};

class LineKeyboard : public TimedKeyboard, public StopKey {
 public:
  // Reads from `fd`; asks `text` what the game waits for and tells it what
  // the terminal echoed (when `fd` is a terminal). Takes SIGINT over unless
  // it is ignored.
  LineKeyboard(int fd, PlainText& text);
  ~LineKeyboard() override;  // SIGINT as it was
  LineKeyboard(const LineKeyboard&) = delete;
  LineKeyboard& operator=(const LineKeyboard&) = delete;

  Key next() override { return nextWithin(-1).key; }
  // As next(), giving up after `milliseconds` (-1: never) with no line
  // begun; a line begun is waited for to its end. Where the input cannot be
  // polled (the Node build), it waits for a line.
  Wait nextWithin(int milliseconds) override;
  // Lines typed ahead on a terminal are dropped; a pipe types nothing ahead.
  void discardTypeAhead() override;
  // A replay shown in plain mode stops at a line or at Ctrl+C.
  bool pressedWithin(int milliseconds) override;

 private:
  enum class Got : std::uint8_t { Line, Interrupt, End, Nothing };
  // Waits up to `milliseconds` (-1: for ever) for the next part of a line
  // or Ctrl+C. Got::Line: `part` is the line's bytes that have come (none,
  // where the input ended after an open line), `over` tells that the line
  // is over and `lineEnd` that it ended with a line feed.
  Got read(int milliseconds, std::string& part, bool& over, bool& lineEnd);

  int fd_;
  PlainText& text_;
  bool terminal_;
  bool end_ = false;
  std::deque<Key> keys_;   // keys of the line under way, not yet given
  std::string buffer_;     // bytes read and not yet taken, at most a block
  bool lineOpen_ = false;  // a part of a line has been taken, not its end
  bool answer_ = false;    // the line under way goes to an answer
  LineKeys lineKeys_;
  LineEditor shown_;  // the line under way as the terminal's echo shows it
};

}  // namespace zkp
