#pragma once
// The game as a stream of plain lines (--plain), for screen readers, braille
// displays and terminals that cannot move the cursor. Each row of the screen
// is written once, when the cursor leaves it; at a wait, the rows above the
// cursor are written, and the cursor's row up to the cursor, with no line
// end, when it holds anything (a prompt stands ready for its answer);
// clearing the screen writes one empty line. Rows that scroll off are never
// written twice. Nothing but UTF-8 text and line ends is written (and the
// bell, when asked for).
//
// The console shows only whole screens, so what happened between two of them
// is worked out from the screens: before the place where the last wait began
// nothing can change but by scrolling up or clearing, and a scroll leaves the
// cursor on the last row.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "console/screen.h"
#include "console/seams.h"

namespace zkp {

class PlainText : public Display, public FrameSink {
 public:
  struct Settings {
    std::FILE* out = nullptr;  // stays open and stays the caller's
    bool bell = false;         // ring the bell (byte 7) when the game does
    // The input is a terminal in its normal mode, whose echo writes each
    // typed line and its line end: the echo stands for an answer's row,
    // and the line end of the last row before a wait is left to it.
    bool echoed = false;
  };

  explicit PlainText(const Settings& settings) : settings_(settings) {}

  // A wait begins: the screen presented next is the wait's.
  void frame(const Screen& screen, FrameReason reason) override;
  void present(const Screen& screen) override;
  void bell() override;

  // What the reader's terminal echoed of the line just read: the line, and
  // its line end when `lineEnd`. `cells`: the cells the line added to the
  // answer under way (0 at a key wait).
  void echoed(bool lineEnd, std::size_t cells);

  // The kind of the wait under way (the last one begun).
  FrameReason waitReason() const { return lastWait_; }

  // False once a write has failed; nothing more is written then.
  bool ok() const { return ok_; }
  // Why the write failed (errno); 0 when it is not known.
  int error() const { return error_; }

 private:
  struct Place {
    int row = 1;
    int col = 1;
    // Reading order.
    friend bool operator<(const Place& a, const Place& b) {
      return a.row != b.row ? a.row < b.row : a.col < b.col;
    }
  };

  std::optional<int> scrollFrom(const Screen& now, bool wait) const;
  void finishRow(const Screen& screen, int row);
  void finishPage();
  void scrolled(int rows);
  void writeWait(const Screen& screen, FrameReason reason);
  void emit(std::string_view text);
  void flush();

  Settings settings_;
  Screen last_;  // the screen last presented
  // Before this place of last_ nothing can change but by scrolling or
  // clearing: where the last wait began.
  Place fixed_;
  Place written_;         // everything before this place of last_ is written
  bool open_ = false;     // the output's last line has no line end yet
  bool owed_ = false;     // a line end left to the echo of the next line
  bool pending_ = false;  // a wait began; the next present is its screen
  FrameReason pendingReason_ = FrameReason::Key;
  FrameReason lastWait_ = FrameReason::Key;
  bool afterAnswer_ = false;  // the last wait read an answer
  std::string out_;           // what is to be written at the next flush
  bool ok_ = true;
  int error_ = 0;
};

}  // namespace zkp
