#pragma once
// The real terminal: keys from the keyboard and the console's screen drawn
// with curses, under whatever TERM says the terminal is. Handles a resize,
// Ctrl+Z and the signals that end the process by itself, and gives the
// terminal back as it found it on every way out.

#include <deque>
#include <memory>
#include <string>

#include "console/screen.h"
#include "console/seams.h"
#include "terminal/curses_view.h"

struct screen;  // curses' SCREEN

namespace zkp {

class Terminal : public TimedKeyboard, public Display {
 public:
  // Takes over the terminal on standard input and output. Gives null and
  // sets *error (one line, no newline) when standard input or output is not
  // a terminal, or curses cannot start on it (an unknown TERM).
  static std::unique_ptr<Terminal> open(std::string* error);
  // Why open() would refuse, asked without taking the terminal over (for
  // a run that checks everything before it makes any file); empty when it
  // would not.
  static std::string refusal();

  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  // Restores the terminal if finish() was not called.
  ~Terminal() override;

  // Blocks until a key is there. A resize, a stop and continue (Ctrl+Z is
  // taken here and never given) and a terminal too small for the game are
  // handled inside; keys typed while the game cannot be seen are kept, in
  // order, until it can. Key::none() when the terminal has gone away.
  Key next() override;
  void discardTypeAhead() override;

  // As next(), but gives up after `milliseconds` (0 or more) with no key.
  // For a replay, which takes no keys but one to stop it, and for the
  // waits of bouts watched hands-free.
  Wait nextWithin(int milliseconds) override;

  void present(const Screen& screen) override;
  void bell() override;

  // Where a replay shown here keeps its show cards, for a front end that
  // can show them (the page's Show card); null where there is none, and the
  // replay keeps them to itself.
  CardStore* replayCard();
  // The speed the watcher asks of a replay shown here, for a front end
  // that can ask it as the replay plays (the page's speed box); `current`
  // where there is none.
  double replaySpeed(double current);

  // Leaves curses and restores the terminal; then leaves `last` on the
  // terminal's normal screen, as plain rows, with the cursor below it for
  // the shell's prompt.
  void finish(const Screen& last);

 private:
  Terminal() = default;
  // The next key already read, once the game can be seen (Key::none()
  // while there is none); runs the redraw after a stop first.
  Key takeKey();
  // Both wait until there is input or `milliseconds` have passed (-1:
  // for ever); false when the input has ended.
  bool readInput(int milliseconds = -1);
  bool waitForInput(int milliseconds = -1);
  void takeEscape();
  void skipSequence(bool csi);
  void afterStop();

  ::screen* screen_ = nullptr;
  CursesView view_;
  std::deque<Key> keys_;    // decoded and not yet given
  bool altScreen_ = false;  // the terminal description has an alternate screen
  bool finished_ = false;
};

}  // namespace zkp
