#include "console/screen.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "console/utf8.h"

namespace zkp {

namespace {

// Blank rows to copy from: one copy is cheaper than filling cell by cell.
constexpr auto kBlankRows = [] {
  std::array<std::array<char32_t, Screen::kWidth>, Screen::kRows> rows{};
  for (auto& r : rows) r.fill(U' ');
  return rows;
}();

}  // namespace

void Screen::clear() {
  std::copy(kBlankRows.begin(), kBlankRows.begin() + reached_, rows_.begin());
  top_ = 0;
  reached_ = 1;
  row_ = 1;
  col_ = 1;
}

void Screen::putMixedText(std::string_view text) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t left = text.size();
  while (left > 0) {
    if (col_ > kWidth) newLine();
    const std::size_t room = std::min(static_cast<std::size_t>(kWidth + 1 - col_), left);
    const std::size_t k = widenAscii(in, room, line(row_).data() + (col_ - 1));
    col_ += static_cast<int>(k);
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
    reach(row_);
  } else {
    scrollUp();
  }
}

void Screen::scrollUp() {
  // Row 1 leaves at the top and comes round as the blank row 24.
  rows_[static_cast<std::size_t>(top_)] = kBlankRows[0];
  top_ = top_ + 1 < kOutputRows ? top_ + 1 : 0;
  // The cursor's row now stands at another place of the grid.
  reach(row_);
}

void Screen::moveCursor(int row, int col) {
  assert(row >= 1 && row <= kOutputRows && col >= 1 && col <= kWidth + 1);
  row_ = row;
  col_ = col;
  reach(row);
}

std::string Screen::rowText(int row) const {
  std::string out;
  rowText(row, out);
  return out;
}

void Screen::rowText(int row, std::string& out, int columns) const {
  const Row& cells = line(row);
  int end = std::clamp(columns, 0, kWidth);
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
    if (a.line(r) != b.line(r)) return false;
  }
  return true;
}

}  // namespace zkp
