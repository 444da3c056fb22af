#include "console/screen.h"

#include <cassert>

#include "console/utf8.h"

namespace zkp {

void Screen::clear() {
  for (auto& r : cells_) r.fill(U' ');
  row_ = 1;
  col_ = 1;
}

void Screen::put(char32_t c) {
  if (col_ > kWidth) newLine();
  cells_[row_ - 1][col_ - 1] = c;
  ++col_;
}

void Screen::newLine() {
  col_ = 1;
  if (row_ < kOutputRows) {
    ++row_;
  } else {
    scrollUp();
  }
}

void Screen::scrollUp() {
  for (int r = 0; r + 1 < kOutputRows; ++r) cells_[r] = cells_[r + 1];
  cells_[kOutputRows - 1].fill(U' ');
}

void Screen::moveCursor(int row, int col) {
  assert(row >= 1 && row <= kOutputRows && col >= 1 && col <= kWidth + 1);
  row_ = row;
  col_ = col;
}

std::string Screen::rowText(int row) const {
  const auto& cells = cells_[row - 1];
  int end = kWidth;
  while (end > 0 && cells[end - 1] == U' ') --end;
  std::string out;
  for (int c = 0; c < end; ++c) appendUtf8(out, cells[c]);
  return out;
}

}  // namespace zkp
