#include "plain/plain_text.h"

#include <algorithm>
#include <cerrno>

#include "console/utf8.h"

namespace zkp {
namespace {

constexpr int kLastRow = Screen::kOutputRows;
constexpr char32_t kReplacement = 0xFFFD;

// No control character reaches the output: the game prints none, and any
// that stood in a cell would show as the replacement character.
char32_t printable(char32_t c) {
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return kReplacement;
  return c;
}

// The last column of `row` that holds anything but a blank; 0 for none.
int lastUsed(const Screen& s, int row) {
  int end = Screen::kWidth;
  while (end > 0 && s.at(row, end) == U' ') --end;
  return end;
}

// Columns `from` to `to` of `row` as UTF-8.
std::string cellsText(const Screen& s, int row, int from, int to) {
  std::string text;
  for (int c = from; c <= to; ++c) appendUtf8(text, printable(s.at(row, c)));
  return text;
}

bool sameCells(const Screen& a, int rowA, const Screen& b, int rowB, int cols) {
  for (int c = 1; c <= cols; ++c) {
    if (a.at(rowA, c) != b.at(rowB, c)) return false;
  }
  return true;
}

}  // namespace

void PlainText::frame(const Screen&, FrameReason reason) {
  pending_ = true;
  pendingReason_ = reason;
  lastWait_ = reason;
}

void PlainText::present(const Screen& screen) {
  const bool wait = pending_;
  if (std::optional<int> rows = scrollFrom(screen, wait)) {
    if (*rows > 0) scrolled(*rows);
  } else {
    // A new page: what is left of the old one is finished, then the clear
    // is an empty line.
    finishPage();
    emit("\n");
    fixed_ = written_ = Place{};
  }
  last_ = screen;
  if (wait) {
    pending_ = false;
    writeWait(screen, pendingReason_);
    fixed_ = Place{screen.row(), screen.col()};
    afterAnswer_ = pendingReason_ == FrameReason::Answer;
  }
  flush();
}

// How many rows the output area has scrolled up since last_ to show `now`
// (the fewest that fit), or nullopt when `now` is another page: the part
// of last_ before fixed_ is no longer there, as it was, on any row.
std::optional<int> PlainText::scrollFrom(const Screen& now, bool wait) const {
  for (int s = 0; s < fixed_.row; ++s) {
    // A scroll leaves the cursor on the last row, and no wait begins above
    // it until the screen is cleared; an answer ends below its own row.
    if (wait && s > 0 && now.row() != kLastRow) continue;
    const Place cursor{now.row() + s, now.col()};
    if (cursor < fixed_) continue;
    if (wait && afterAnswer_ && pendingReason_ != FrameReason::End && cursor.row <= fixed_.row) {
      continue;
    }
    bool same = true;
    for (int r = s + 1; r < fixed_.row && same; ++r) {
      same = sameCells(now, r - s, last_, r, Screen::kWidth);
    }
    const int cols = std::min(fixed_.col - 1, Screen::kWidth);
    if (same && sameCells(now, fixed_.row - s, last_, fixed_.row, cols)) return s;
  }
  return std::nullopt;
}

// Writes what is left of `row` of `screen`, and its line end, when it has
// not been written yet.
void PlainText::finishRow(const Screen& screen, int row) {
  if (row < written_.row || row < 1 || row > kLastRow) return;
  const int from = row == written_.row ? written_.col : 1;
  const std::string rest = cellsText(screen, row, from, lastUsed(screen, row));
  // A row begun at a wait whose line the echo ended: only what came after
  // it on the row is left, on a line of its own.
  if (from > 1 && !open_ && rest.empty()) {
    written_ = Place{row + 1, 1};
    return;
  }
  emit(rest);
  emit("\n");
  open_ = false;
  written_ = Place{row + 1, 1};
}

// The cursor leaves the page (it is cleared): every row of it that was
// reached is finished.
void PlainText::finishPage() {
  int end = last_.row() - 1;
  for (int r = kLastRow; r > end; --r) {
    if (lastUsed(last_, r) > 0) end = r;
  }
  for (int r = written_.row; r <= end; ++r) finishRow(last_, r);
  if (open_) {
    emit("\n");
    open_ = false;
  }
}

// The top `rows` rows of last_ have scrolled off: any of them not yet
// written is written as it was, then every place moves up with the rows.
void PlainText::scrolled(int rows) {
  for (int r = written_.row; r <= rows; ++r) finishRow(last_, r);
  const auto up = [rows](Place& p) {
    p.row -= rows;
    if (p.row < 1) p = Place{};
  };
  up(written_);
  up(fixed_);
}

void PlainText::writeWait(const Screen& screen, FrameReason reason) {
  for (int r = written_.row; r < screen.row(); ++r) finishRow(screen, r);
  const int row = screen.row();
  const int before = std::min(screen.col() - 1, Screen::kWidth);
  if (reason == FrameReason::End) {
    // Nothing follows: the cursor's row is finished too, and the output
    // ends with a line end.
    if (lastUsed(screen, row) > 0 || (open_ && written_.row == row)) finishRow(screen, row);
    if (open_ || owed_) emit("\n");
    open_ = owed_ = false;
    return;
  }
  bool holds = false;
  for (int c = 1; c <= before && !holds; ++c) holds = screen.at(row, c) != U' ';
  const int from = written_.row == row ? written_.col : 1;
  if (holds && written_.row <= row && from <= before) {
    emit(cellsText(screen, row, from, before));
    open_ = true;
    written_ = Place{row, before + 1};
  }
  // The echo of the line to come ends the output's last line.
  if (settings_.echoed && !open_ && !out_.empty() && out_.back() == '\n') {
    out_.pop_back();
    owed_ = true;
  }
}

void PlainText::echoed(bool lineEnd, std::size_t cells) {
  if (lastWait_ == FrameReason::Answer) {
    // The answer stands after the prompt, in the rows that it fills.
    Place end = fixed_;
    if (cells > 0) {
      const int last = fixed_.col - 1 + static_cast<int>(cells) - 1;
      end = Place{fixed_.row + last / Screen::kWidth, last % Screen::kWidth + 2};
    }
    written_ = lineEnd ? Place{end.row + 1, 1} : end;
    open_ = !lineEnd;
    if (lineEnd) owed_ = false;
    return;
  }
  if (lineEnd) open_ = owed_ = false;
}

void PlainText::bell() {
  if (!settings_.bell) return;
  emit("\a");
  flush();
}

void PlainText::emit(std::string_view text) {
  if (text.empty()) return;
  if (owed_) {
    owed_ = false;
    out_ += '\n';
  }
  out_ += text;
}

void PlainText::flush() {
  if (out_.empty()) return;
  if (ok_) {
    errno = 0;
    ok_ = std::fwrite(out_.data(), 1, out_.size(), settings_.out) == out_.size() &&
          std::fflush(settings_.out) == 0;
    if (!ok_) error_ = errno;
  }
  out_.clear();
}

}  // namespace zkp
