#pragma once
// The keys of plain mode (--plain), read as lines from standard input: a
// terminal there stays in its normal mode, so that the reader's own line
// editing and echo serve. At an answer a line is its characters, typed,
// then Enter; at a key wait a line is one key press (Enter), whatever it
// holds. Ctrl+C, which such a terminal turns into SIGINT, is the key Ctrl+C.
// The end of the input ends the game, as the end of a key script does.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/seams.h"
#include "platform/journal_pacer.h"
#include "platform/plain_text.h"

namespace zkp {

// The keys a line gives to an answer: its characters and tabs. Control
// bytes and the escape sequences of keys that the line's editing left in
// it (an arrow key where the terminal has no editing of its own) mean
// nothing in a line and are left out.
std::vector<Key> keysOfLine(std::string_view line);

class LineKeyboard : public Keyboard, public StopKey {
 public:
  // Reads from `fd`; asks `text` what the game waits for and tells it what
  // the terminal echoed (when `fd` is a terminal). Takes SIGINT over unless
  // it is ignored.
  LineKeyboard(int fd, PlainText& text);
  ~LineKeyboard() override;  // SIGINT as it was
  LineKeyboard(const LineKeyboard&) = delete;
  LineKeyboard& operator=(const LineKeyboard&) = delete;

  std::optional<Key> next() override;
  // Lines typed ahead on a terminal are dropped; a pipe types nothing ahead.
  void discardTypeAhead() override;
  // A replay shown in plain mode stops at a line or at Ctrl+C.
  bool pressedWithin(int milliseconds) override;

 private:
  enum class Got : std::uint8_t { Line, Interrupt, End, Nothing };
  // Waits up to `milliseconds` (-1: for ever) for a line or Ctrl+C.
  Got read(int milliseconds, std::string& line, bool& lineEnd);

  int fd_;
  PlainText& text_;
  bool terminal_;
  bool end_ = false;
  std::deque<Key> keys_;  // the rest of a line given to an answer
  std::string buffer_;    // bytes read and not yet taken as a line
};

}  // namespace zkp
