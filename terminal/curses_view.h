#pragma once
// Draws the console's screen with curses: the 80x24 game at the terminal's
// top-left, writing only the cells that changed since the last drawing, so
// that curses sends little more than the changed characters. A terminal
// smaller than the game shows a notice instead until it is large enough.

#include <string>

#include "console/screen.h"

namespace zkp {

class CursesView {
 public:
  // Precondition: curses runs on the terminal to draw on (newterm, and
  // set_term when there are several).
  CursesView() = default;

  // Sets curses' drawing up for the game: the terminal's own scrolling where
  // it saves bytes (a narration line at the bottom of a full screen), and
  // every refresh finished even while keys are waiting.
  static void prepare();

  // Brings the terminal up to date with `screen`: its grid and its cursor.
  void present(const Screen& screen);

  // Paints everything again, the terminal's contents being unknown: after a
  // resize, a stop and continue, or a change of size.
  void repaint();

  // True when the terminal holds the game's 80 columns and 24 rows.
  static bool fits();

  // The last screen given to present().
  const Screen& model() const { return model_; }

 private:
  bool mostlyCleared() const;
  void drawChanges();
  void drawNotice();

  Screen model_;             // what the game last presented
  Screen drawn_;             // what curses' window holds of the game
  bool drawnValid_ = false;  // false while the window holds anything else
};

// The character that stands for a cell on the terminal (shownInCell: the
// cast shows the same).
wchar_t cellGlyph(char32_t c);

// The screen as it is left on the terminal's normal screen when the game
// ends: UTF-8 rows of cell glyphs with their trailing blanks removed, each
// ended by a line feed, down to the last row that is not blank.
std::string plainRows(const Screen& screen);

}  // namespace zkp
