#include "console/screen.h"

#include <algorithm>
#include <cassert>

#include "console/utf8.h"

namespace zkp {

void Screen::clear() {
  for (Row& r : rows_) r.fill(U' ');
  top_ = 0;
  row_ = 1;
  col_ = 1;
}

void Screen::putText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (col_ > kWidth) newLine();
    // Plain ASCII goes straight from the bytes into the rest of the row.
    char32_t* const out = line(row_).data() + (col_ - 1);
    const unsigned char* const in = reinterpret_cast<const unsigned char*>(text.data()) + i;
    const std::size_t room =
        std::min(static_cast<std::size_t>(kWidth + 1 - col_), text.size() - i);
    std::size_t k = 0;
    while (k < room && in[k] < 0x80) {
      out[k] = in[k];
      ++k;
    }
    col_ += static_cast<int>(k);
    i += k;
    if (k < room) put(nextCodePoint(text, i));
  }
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
  // Row 1 leaves at the top and comes round as the blank row 24.
  rows_[static_cast<std::size_t>(top_)].fill(U' ');
  top_ = top_ + 1 < kOutputRows ? top_ + 1 : 0;
}

void Screen::moveCursor(int row, int col) {
  assert(row >= 1 && row <= kOutputRows && col >= 1 && col <= kWidth + 1);
  row_ = row;
  col_ = col;
}

std::string Screen::rowText(int row) const {
  const Row& cells = line(row);
  int end = kWidth;
  while (end > 0 && cells[end - 1] == U' ') --end;
  std::string out;
  for (int c = 0; c < end; ++c) appendUtf8(out, cells[c]);
  return out;
}

bool operator==(const Screen& a, const Screen& b) {
  if (a.row_ != b.row_ || a.col_ != b.col_) return false;
  for (int r = 1; r <= Screen::kRows; ++r) {
    if (a.line(r) != b.line(r)) return false;
  }
  return true;
}

}  // namespace zkp
