#include "console/screen.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "console/utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zkp {

namespace {

// Blank rows to copy from: one copy is cheaper than filling cell by cell.
constexpr auto kBlankRows = [] {
  std::array<std::array<char32_t, Screen::kWidth>, Screen::kRows> rows{};
  for (auto& r : rows) r.fill(U' ');
  return rows;
}();

// Widens the bytes of in[0, n) into out up to the first that is not ASCII;
// gives how many there were.
std::size_t widenAscii(const unsigned char* in, std::size_t n, char32_t* out) {
  std::size_t k = 0;
#if defined(__SSE2__)
  // Sixteen, eight and four bytes at a time: each byte's high bit tells
  // whether it is ASCII, and two unpackings with zero widen them.
  const __m128i zero = _mm_setzero_si128();
  auto store = [out, zero](std::size_t at, __m128i words) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_unpacklo_epi16(words, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at + 4), _mm_unpackhi_epi16(words, zero));
  };
  for (; k + 16 <= n; k += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
    if (const int high = _mm_movemask_epi8(bytes); high != 0) {
      n = k + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(high)));
      break;
    }
    store(k, _mm_unpacklo_epi8(bytes, zero));
    store(k + 8, _mm_unpackhi_epi8(bytes, zero));
  }
  if (k + 8 <= n) {
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + k));
    if (const int high = _mm_movemask_epi8(bytes) & 0xFF; high != 0) {
      n = k + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(high)));
    } else {
      store(k, _mm_unpacklo_epi8(bytes, zero));
      k += 8;
    }
  }
  if (k + 4 <= n) {
    std::int32_t word;
    std::memcpy(&word, in + k, 4);
    const __m128i bytes = _mm_cvtsi32_si128(word);
    if ((_mm_movemask_epi8(bytes) & 0xF) == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k),
                       _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
      k += 4;
    }
  }
#else
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;  // of each byte in a word
  // Eight bytes at a time while none has its high bit set; the bytes are
  // copied out first so that the widening needs no care for overlap.
  for (unsigned char bytes[8]; k + 8 <= n; k += 8) {
    std::uint64_t word;
    std::memcpy(&word, in + k, 8);
    if ((word & kHighBits) != 0) break;
    std::memcpy(bytes, &word, 8);
    for (std::size_t j = 0; j < 8; ++j) out[k + j] = bytes[j];
  }
#endif
  while (k < n && in[k] < 0x80) {
    out[k] = in[k];
    ++k;
  }
  return k;
}

}  // namespace

void Screen::clear() {
  std::copy(kBlankRows.begin(), kBlankRows.begin() + reached_, rows_.begin());
  top_ = 0;
  reached_ = 1;
  row_ = 1;
  col_ = 1;
}

void Screen::putText(std::string_view text) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t left = text.size();
  while (left > 0) {
    if (col_ > kWidth) newLine();
    // Plain ASCII goes straight from the bytes into the rest of the row.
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
