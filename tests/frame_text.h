#pragma once
// Frames as the tests see them: taken in-process by a fake frame sink, or
// read back from the text that script mode writes (--frames): a header line
// `=== frame N REASON ROW,COL`, then the 25 rows. Header only: the soak
// reads frames outside the test suite too.

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/seams.h"

namespace zkp::testing {

struct Frame {
  FrameReason reason = FrameReason::Key;
  int row = 0;  // the cursor, from 1
  int col = 0;
  std::vector<std::string> rows;  // 25 rows, trailing blanks removed
};

struct FrameHeader {
  int number = 0;  // from 1
  FrameReason reason = FrameReason::Key;
  int row = 0;
  int col = 0;
};

// The header that `line` is; nullopt for any other line.
inline std::optional<FrameHeader> parseFrameHeader(std::string_view line) {
  constexpr std::string_view kMark = "=== frame ";
  if (!line.starts_with(kMark)) return std::nullopt;
  line.remove_prefix(kMark.size());
  FrameHeader h;
  // A whole number, then `stop`; false when either is missing.
  const auto number = [&line](int& into, char stop) {
    const auto [end, err] = std::from_chars(line.data(), line.data() + line.size(), into);
    if (err != std::errc() || end == line.data() + line.size() || *end != stop) return false;
    line.remove_prefix(static_cast<std::size_t>(end - line.data()) + 1);
    return true;
  };
  if (!number(h.number, ' ')) return std::nullopt;
  const std::size_t blank = line.find(' ');
  const std::string_view reason = line.substr(0, blank);
  if (reason == "key") {
    h.reason = FrameReason::Key;
  } else if (reason == "answer") {
    h.reason = FrameReason::Answer;
  } else if (reason == "end") {
    h.reason = FrameReason::End;
  } else {
    return std::nullopt;
  }
  if (blank == std::string_view::npos) return std::nullopt;
  line.remove_prefix(blank + 1);
  if (!number(h.row, ',')) return std::nullopt;
  const auto [end, err] = std::from_chars(line.data(), line.data() + line.size(), h.col);
  if (err != std::errc() || end != line.data() + line.size()) return std::nullopt;
  return h;
}

// Cuts frames text into its frames, each its header line and the lines up
// to the next header, every line ended with '\n'. Lines before the first
// header belong to no frame.
inline std::vector<std::string> splitFrames(std::string_view text) {
  std::vector<std::string> frames;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    if (parseFrameHeader(line)) frames.emplace_back();
    if (!frames.empty()) frames.back().append(line).push_back('\n');
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return frames;
}

// One frame's text, as splitFrames gives it, read into a Frame; nullopt
// when it does not start with a header.
inline std::optional<Frame> parseFrame(std::string_view text) {
  const std::size_t end = text.find('\n');
  const std::optional<FrameHeader> header = parseFrameHeader(text.substr(0, end));
  if (!header) return std::nullopt;
  Frame frame{header->reason, header->row, header->col, {}};
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  while (!text.empty()) {
    const std::size_t stop = text.find('\n');
    frame.rows.emplace_back(text.substr(0, stop));
    text.remove_prefix(stop == std::string_view::npos ? text.size() : stop + 1);
  }
  return frame;
}

}  // namespace zkp::testing
