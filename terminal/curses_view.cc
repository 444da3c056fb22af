#include "terminal/curses_view.h"

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <cwchar>
#include <string>

#include "console/char_width.h"
#include "console/utf8.h"

namespace zkp {
namespace {

void putCell(int row, int col, char32_t c) {
  const wchar_t text[2] = {cellGlyph(c), L'\0'};
  cchar_t cell;
  setcchar(&cell, text, A_NORMAL, 0, nullptr);
  // At the bottom-right corner of a terminal of exactly 24 rows this gives
  // ERR, the cursor having nowhere to go; the cell is written all the same.
  mvwadd_wch(stdscr, row - 1, col - 1, &cell);
}

void placeCursor(const Screen& screen) {
  // Column 81 stands past the right edge: the nearest cell is column 80.
  const int col = screen.col() > Screen::kWidth ? Screen::kWidth : screen.col();
  wmove(stdscr, screen.row() - 1, col - 1);
}

}  // namespace

wchar_t cellGlyph(char32_t c) { return static_cast<wchar_t>(shownInCell(c)); }

std::string plainRows(const Screen& screen) {
  int last = Screen::kOutputRows;
  while (last > 0 && screen.rowText(last).empty()) --last;
  std::string out;
  for (int row = 1; row <= last; ++row) {
    std::string text;
    for (int col = 1; col <= Screen::kWidth; ++col) {
      appendUtf8(text, static_cast<char32_t>(cellGlyph(screen.at(row, col))));
    }
    out.append(text, 0, text.find_last_not_of(' ') + 1);
    out += '\n';
  }
  return out;
}

void CursesView::prepare() {
  idlok(stdscr, TRUE);
  typeahead(-1);
}

bool CursesView::fits() { return LINES >= Screen::kOutputRows && COLS >= Screen::kWidth; }

void CursesView::present(const Screen& screen) {
  model_ = screen;
  if (!fits()) {
    drawNotice();
    return;
  }
  if (!drawnValid_ || mostlyCleared()) {
    // Starting from a cleared terminal, only the cells with text are sent.
    if (drawnValid_) clearok(curscr, TRUE);
    werase(stdscr);
    drawn_ = Screen();
    drawnValid_ = true;
  }
  drawChanges();
  placeCursor(model_);
  wrefresh(stdscr);
}

void CursesView::repaint() {
  drawnValid_ = false;
  clearok(curscr, TRUE);
  present(model_);
}

// True when more text goes from the terminal than stays on it, as after the
// game clears its screen: a clear of the terminal and the text that stays
// then cost less than blanking the old text row by row.
bool CursesView::mostlyCleared() const {
  int going = 0;
  int staying = 0;
  for (int row = 1; row <= Screen::kOutputRows; ++row) {
    for (int col = 1; col <= Screen::kWidth; ++col) {
      if (model_.at(row, col) != U' ') {
        ++staying;
      } else if (drawn_.at(row, col) != U' ') {
        ++going;
      }
    }
  }
  return going > staying;
}

void CursesView::drawChanges() {
  // Row 25 is never written by the console, so 24 terminal rows suffice.
  for (int row = 1; row <= Screen::kOutputRows; ++row) {
    for (int col = 1; col <= Screen::kWidth; ++col) {
      const char32_t c = model_.at(row, col);
      if (c == drawn_.at(row, col)) continue;
      putCell(row, col, c);
      drawn_.set(row, col, c);
    }
  }
}

void CursesView::drawNotice() {
  drawnValid_ = false;
  werase(stdscr);
  const std::string notice = "ZKP needs a terminal of at least 80x24; this one is " +
                             std::to_string(COLS) + "x" + std::to_string(LINES) + ".";
  // A narrow terminal wraps the notice; its end is cut off when it has not
  // enough rows for it, which is as much as it can show.
  mvwaddstr(stdscr, 0, 0, notice.c_str());
  wrefresh(stdscr);
}

}  // namespace zkp
