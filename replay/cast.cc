#include "replay/cast.h"

#include <ctime>

#include "console/char_width.h"
#include "console/concat.h"
#include "console/json_string.h"
#include "console/utf8.h"

namespace zkp {
namespace {

// The environment the output is meant for: plain ANSI cursor moves and
// erases, which every xterm-like terminal and player takes.
constexpr std::string_view kTerminalType = "xterm-256color";

std::string moveTo(int row, int col) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

// The changed part of one row: from its first changed cell to its last.
void rowChanges(const Screen& before, const Screen& after, int row, std::string& out) {
  int first = 0;
  int last = 0;
  for (int col = 1; col <= Screen::kWidth; ++col) {
    if (shownInCell(before.at(row, col)) == shownInCell(after.at(row, col))) continue;
    if (first == 0) first = col;
    last = col;
  }
  if (first == 0) return;
  out += moveTo(row, first);
  for (int col = first; col <= last; ++col) appendUtf8(out, shownInCell(after.at(row, col)));
}

// Column 81 stands past the right edge: the nearest cell is column 80.
int cursorCol(const Screen& s) { return s.col() > Screen::kWidth ? Screen::kWidth : s.col(); }

}  // namespace

SteadyCastTime::SteadyCastTime() : start_(std::chrono::steady_clock::now()) {}

double SteadyCastTime::seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::string screenChanges(const Screen* before, const Screen& after) {
  const Screen blank;
  std::string out = before == nullptr ? "\x1b[H\x1b[2J" : "";
  const Screen& from = before == nullptr ? blank : *before;
  // Row 25 is never written by the console; the terminal has 24 rows.
  for (int row = 1; row <= Screen::kOutputRows; ++row) rowChanges(from, after, row, out);
  const bool moved =
      before == nullptr || before->row() != after.row() || cursorCol(*before) != cursorCol(after);
  if (!out.empty() || moved) out += moveTo(after.row(), cursorCol(after));
  return out;
}

std::string castHeaderLine(std::int64_t timestamp) {
  std::string line = "{\"version\": 2, \"width\": 80, \"height\": 24, \"timestamp\": " +
                     std::to_string(timestamp) + ", \"env\": {\"TERM\": ";
  appendJsonString(line, kTerminalType);
  return line + "}}\n";
}

std::string castEventLine(double seconds, std::string_view output) {
  char time[32];
  std::snprintf(time, sizeof time, "%.6f", seconds < 0 ? 0.0 : seconds);
  std::string line = concat({"[", time, ", \"o\", "});
  appendJsonString(line, output);
  return line + "]\n";
}

std::int64_t castTimestampNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

void CastDisplay::present(const Screen& screen) {
  inner_.present(screen);
  const std::string output = screenChanges(shown_ ? &*shown_ : nullptr, screen);
  shown_ = screen;
  if (!output.empty()) write(output);
}

void CastDisplay::bell() {
  inner_.bell();
  write("\a");
}

void CastDisplay::write(std::string_view output) {
  if (!ok_) return;
  std::string line = headerWritten_ ? "" : castHeaderLine(timestamp_);
  headerWritten_ = true;
  line += castEventLine(time_.seconds(), output);
  ok_ = std::fwrite(line.data(), 1, line.size(), out_) == line.size() && std::fflush(out_) == 0;
}

}  // namespace zkp
