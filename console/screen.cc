#include "console/screen.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "console/utf8.h"

namespace zkp {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;  // of each byte in a word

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

void Screen::putText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (col_ > kWidth) newLine();
    // Plain ASCII goes straight from the bytes into the rest of the row.
    char32_t* const out = line(row_).data() + (col_ - 1);
    const unsigned char* const in = reinterpret_cast<const unsigned char*>(text.data()) + i;
    const std::size_t room = std::min(static_cast<std::size_t>(kWidth + 1 - col_), text.size() - i);
    std::size_t k = 0;
    // Sixteen bytes at a time while none has its high bit set; the bytes
    // are copied out first so that the widening needs no care for overlap.
    for (unsigned char bytes[16]; k + 16 <= room; k += 16) {
      std::memcpy(bytes, in + k, 16);
      std::uint64_t words[2];
      std::memcpy(words, bytes, 16);
      if (((words[0] | words[1]) & kHighBits) != 0) break;
      for (std::size_t j = 0; j < 16; ++j) out[k + j] = bytes[j];
    }
    // Most items are short: the rest in eight and four bytes, then one by one.
    if (k + 8 <= room) {
      std::uint64_t w;
      std::memcpy(&w, in + k, 8);
      if ((w & kHighBits) == 0) {
        for (std::size_t j = 0; j < 8; ++j) out[k + j] = in[k + j];
        k += 8;
      }
    }
    if (k + 4 <= room) {
      std::uint32_t w;
      std::memcpy(&w, in + k, 4);
      if ((w & static_cast<std::uint32_t>(kHighBits)) == 0) {
        for (std::size_t j = 0; j < 4; ++j) out[k + j] = in[k + j];
        k += 4;
      }
    }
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
