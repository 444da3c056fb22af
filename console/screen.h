#pragma once
// The console's screen as data: 80 columns by 25 rows of cells and a cursor.
// Rows 1 to 24 are the output area; row 25 is never written by the console.
// The cursor's column runs to 81, one past the right edge: a character
// written in column 80 leaves the cursor there until the next character or
// line end moves it on.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/ascii_cells.h"

namespace zkp {

class Screen {
 public:
  static constexpr int kWidth = 80;
  static constexpr int kRows = 25;        // rows in the grid
  static constexpr int kOutputRows = 24;  // rows the console writes to

  Screen() { clear(); }

  // Blanks every row; the cursor goes to row 1, column 1.
  void clear();

  // Writes one character at the cursor. At column 81 the cursor first moves
  // to column 1 of the next row (scrolling on row 24).
  void put(char32_t c) {
    if (col_ > kWidth) newLine();
    cellsAt(row_, col_)[0] = c;
    grow(row_, col_);
    ++col_;
  }

  // Writes UTF-8 text at the cursor: one put for each of its code points.
  void putText(std::string_view text) {
    // The usual item, plain ASCII that fits the rest of the row, goes into
    // its cells in one step (measured: 8.6% fewer instructions on the year).
    const std::size_t n = text.size();
    if (n <= static_cast<std::size_t>(kWidth + 1 - col_)) {
      const std::size_t k = putAscii(reinterpret_cast<const unsigned char*>(text.data()), n);
      if (k == n) return;
      text.remove_prefix(k);
    }
    putMixedText(text);
  }

  // Ends the line: column 1 of the next row; on row 24 the output area
  // scrolls up one row instead.
  void newLine();

  // Moves the cursor: row 1 to 24, column 1 to 81.
  void moveCursor(int row, int col);

  int row() const { return row_; }
  int col() const { return col_; }

  // The character in a cell, row 1 to 25, column 1 to 80.
  char32_t at(int row, int col) const { return col <= used(row) ? line(row)[col - 1] : U' '; }
  void set(int row, int col, char32_t c) {
    cellsAt(row, col)[0] = c;
    grow(row, col);
  }
  // Writes `cells` from (row, col) on; they must fit in the row.
  void setRun(int row, int col, std::u32string_view cells) {
    std::copy(cells.begin(), cells.end(), cellsAt(row, col));
    grow(row, col - 1 + static_cast<int>(cells.size()));
  }

  // A row as UTF-8 with the blanks at its right end removed.
  std::string rowText(int row) const;
  // The text of the row's first `columns` cells (0 to 80), the same way, put
  // into `out` in place of what it held, so that a caller reading row after
  // row reuses one string's memory.
  void rowText(int row, std::string& out, int columns = kWidth) const;

  // Scrolls the output area up one row; row 24 becomes blank.
  void scrollUp();

  friend bool operator==(const Screen& a, const Screen& b);

 private:
  using Row = std::array<char32_t, kWidth>;

  // putText for text that wraps or is not all ASCII.
  void putMixedText(std::string_view text);

  // The output rows are a ring, so that scrolling blanks one row instead of
  // moving 23: row 1 is rows_[top_], the rows below follow it round.
  // Row 25 stays in the last place. Measured: 19.6% fewer instructions on the
  // scripted year than moving the rows.
  const Row& line(int row) const { return rows_[place(row)]; }
  Row& line(int row) { return rows_[place(row)]; }
  std::size_t place(int row) const {
    if (row == kRows) return kRows - 1;
    const int p = top_ + row - 1;
    return static_cast<std::size_t>(p < kOutputRows ? p : p - kOutputRows);
  }

  // A row's cells past its `used_` count are blank whatever they hold, so
  // that a clear or a scroll blanks a row by setting its count to 0 and a
  // write blanks only the cells it skips. Measured: 2,500 clears a simulated
  // career-year of stars, each copying 24 blank rows (about 120 ns), against
  // nothing.
  int used(int row) const { return used_[place(row)]; }
  // The cells of `row` from `col` on, ready to be written: the cells skipped
  // between the row's last written one and `col` are blanked first.
  char32_t* cellsAt(int row, int col) {
    const std::size_t p = place(row);
    Row& cells = rows_[p];
    const int u = used_[p];
    if (col - 1 > u) std::fill(cells.begin() + u, cells.begin() + (col - 1), U' ');
    return cells.data() + (col - 1);
  }
  // Counts the row's cells up to column `last` as written.
  void grow(int row, int last) {
    std::uint8_t& u = used_[place(row)];
    if (last > u) u = static_cast<std::uint8_t>(last);
  }
  // Widens the leading ASCII of in[0, n) into the cursor's row from the
  // cursor on (the n bytes must fit the row) and moves the cursor past it;
  // gives how many bytes that took. cellsAt and grow in one, the row's place
  // in the ring found once: the narration's path.
  std::size_t putAscii(const unsigned char* in, std::size_t n) {
    const std::size_t p = place(row_);
    Row& cells = rows_[p];
    std::uint8_t& used = used_[p];
    const int from = col_ - 1;
    if (from > used) std::fill(cells.begin() + used, cells.begin() + from, U' ');
    const std::size_t k = widenAscii(in, n, cells.data() + from);
    col_ += static_cast<int>(k);
    if (col_ - 1 > used) used = static_cast<std::uint8_t>(col_ - 1);
    return k;
  }

  std::array<Row, kRows> rows_{};
  std::array<std::uint8_t, kRows> used_{};  // the written cells of each grid place
  int top_ = 0;
  int row_ = 1;
  int col_ = 1;
};

}  // namespace zkp
