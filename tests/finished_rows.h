#pragma once
// The rows of the screen that a run's frames show finished, in reading
// order: a row is finished when the cursor has left it, and the page is
// left by a clear, which stands as one empty row. What plain mode writes is
// checked against this. Header only, beside frame_text.h.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "tests/frame_text.h"

namespace zkp::testing {

struct FinishedRows {
  std::vector<std::string> lines;    // trailing blanks removed; "" for a clear
  std::vector<std::size_t> byFrame;  // how many of `lines` each frame shows finished
};

inline std::string trimmedRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// What `frame` shows before its cursor on the cursor's row (ASCII rows).
inline std::string beforeCursor(const Frame& frame) {
  std::string row = frame.rows[static_cast<std::size_t>(frame.row - 1)];
  row.resize(static_cast<std::size_t>(std::min(frame.col - 1, 80)), ' ');
  return row;
}

// How far the rows of `now` have scrolled up since `before`, or -1 when
// `now` is another page. Rows above the cursor of `before` and its row up
// to the cursor stay as they are but for scrolling; a scroll leaves the
// cursor on the last row; an answer ends below its row.
inline int scrolledRows(const Frame& before, const Frame& now) {
  const auto row = [](const Frame& f, int r) { return f.rows[static_cast<std::size_t>(r - 1)]; };
  for (int s = 0; s < before.row; ++s) {
    if (s > 0 && now.row != 24) continue;
    const int reached = now.row + s;
    if (reached < before.row || (reached == before.row && now.col < before.col)) continue;
    if (before.reason == FrameReason::Answer && now.reason != FrameReason::End &&
        reached <= before.row) {
      continue;
    }
    bool same = true;
    for (int r = s + 1; r < before.row && same; ++r) same = row(now, r - s) == row(before, r);
    const std::string prompt = trimmedRight(beforeCursor(before));
    if (same && row(now, before.row - s).starts_with(prompt)) return s;
  }
  return -1;
}

// `answers`: the line typed at each answer frame, in order. A row that a
// clear takes away before a frame shows it finished is its prompt and the
// answer typed after it.
inline FinishedRows finishedRows(const std::vector<Frame>& frames,
                                 const std::vector<std::string>& answers) {
  FinishedRows out;
  const Frame* before = nullptr;
  std::size_t answer = 0;
  std::string typed;  // the answer typed at `before`
  const auto take = [&out](const Frame& f, int from, int to) {
    for (int r = std::max(from, 1); r <= to; ++r) {
      out.lines.push_back(f.rows[static_cast<std::size_t>(r - 1)]);
    }
  };
  for (const Frame& f : frames) {
    const int s = before == nullptr ? 0 : scrolledRows(*before, f);
    if (before == nullptr) {
      take(f, 1, f.row - 1);
    } else if (s < 0) {
      const std::string left = trimmedRight(beforeCursor(*before) + typed);
      if (!left.empty()) out.lines.push_back(left);
      out.lines.emplace_back();
      take(f, 1, f.row - 1);
    } else {
      take(f, before->row - s, f.row - 1);
    }
    if (f.reason == FrameReason::End && !f.rows[static_cast<std::size_t>(f.row - 1)].empty()) {
      take(f, f.row, f.row);
    }
    out.byFrame.push_back(out.lines.size());
    typed.clear();
    if (f.reason == FrameReason::Answer && answer < answers.size()) typed = answers[answer++];
    before = &f;
  }
  return out;
}

}  // namespace zkp::testing
