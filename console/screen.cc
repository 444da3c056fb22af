#include "console/screen.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "console/utf8.h"

namespace zkp {

void Screen::clear() {
  used_.fill(0);
  top_ = 0;
  row_ = 1;
  col_ = 1;
}

void Screen::putMixedText(std::string_view text) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t left = text.size();
  while (left > 0) {
    if (col_ > kWidth) newLine();
    const std::size_t room = std::min(static_cast<std::size_t>(kWidth + 1 - col_), left);
    const std::size_t k = putAscii(in, room);
    in += k;
    left -= k;
    if (k < room) {
      const std::string_view rest(reinterpret_cast<const char*>(in), left);
      std::size_t used = 0;
      put(nextMultiByteCodePoint(rest, used));
      in += used;
      left -= used;
    }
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
  used_[static_cast<std::size_t>(top_)] = 0;
  top_ = top_ + 1 < kOutputRows ? top_ + 1 : 0;
}

void Screen::moveCursor(int row, int col) {
  assert(row >= 1 && row <= kOutputRows && col >= 1 && col <= kWidth + 1);
  row_ = row;
  col_ = col;
}

std::string Screen::rowText(int row) const {
  std::string out;
  rowText(row, out);
  return out;
}

void Screen::rowText(int row, std::string& out, int columns) const {
  const Row& cells = line(row);
  int end = std::clamp(columns, 0, used(row));
  while (end > 0 && cells[end - 1] == U' ') --end;
  // ASCII, the usual row, one byte a cell into a string sized once; from the
  // first other character on, UTF-8 appended. Measured: 11% fewer
  // instructions for zkp simulate's stars (20 careers, callgrind) than
  // appending every cell.
  out.resize(static_cast<std::size_t>(end));
  char* bytes = out.data();
  int c = 0;
  for (; c < end && cells[c] < 0x80; ++c) bytes[c] = static_cast<char>(cells[c]);
  if (c < end) {
    out.resize(static_cast<std::size_t>(c));
    for (; c < end; ++c) appendUtf8(out, cells[c]);
  }
}

bool operator==(const Screen& a, const Screen& b) {
  if (a.row_ != b.row_ || a.col_ != b.col_) return false;
  for (int r = 1; r <= Screen::kRows; ++r) {
    const Screen::Row& x = a.line(r);
    const Screen::Row& y = b.line(r);
    const int ux = a.used(r);
    const int uy = b.used(r);
    const int both = std::min(ux, uy);
    if (!std::equal(x.begin(), x.begin() + both, y.begin())) return false;
    // Past the shorter row's written cells, the longer one must be blank.
    const auto blank = [](char32_t c) { return c == U' '; };
    if (!std::all_of(x.begin() + both, x.begin() + ux, blank)) return false;
    if (!std::all_of(y.begin() + both, y.begin() + uy, blank)) return false;
  }
  return true;
}

}  // namespace zkp
