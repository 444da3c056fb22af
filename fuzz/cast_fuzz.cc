// The cast writer: any sequence of screens (cells of any 32-bit value, the
// cursor anywhere on the output area, column 81 included) and bells gives
// a cast whose header is the fixed one and whose every other line is one
// output event: `[TIME, "o", "DATA"]` with the time never going back and
// DATA a JSON string with no raw control byte. DATA played on an 80x24
// terminal model (cursor moves, a clear, one cell for every character)
// shows each screen as the terminal would: every cell as shownInCell gives
// it, and the cursor where the screen has it.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/char_width.h"
#include "console/utf8.h"
#include "fuzz/fuzz_check.h"
#include "replay/cast.h"

namespace zkp::fuzz {
namespace {

constexpr std::int64_t kTimestamp = 1700000000;

class StepTime : public CastTime {
 public:
  double seconds() override { return now; }
  double now = 0;
};

class NoDisplay : public Display {
 public:
  void present(const Screen&) override {}
  void bell() override {}
};

// What an 80x24 terminal shows of the output the cast gives it.
struct TerminalModel {
  std::array<std::array<char32_t, Screen::kWidth>, Screen::kOutputRows> cells{};
  int row = 1;
  int col = 1;

  TerminalModel() { clear(); }
  void clear() {
    for (auto& r : cells) r.fill(U' ');
  }

  void play(std::string_view data) {
    const std::u32string text = decodeUtf8(data);
    for (std::size_t i = 0; i < text.size();) {
      const char32_t c = text[i];
      if (c == 0x07) {
        ++i;
      } else if (c == 0x1B) {
        i = escape(text, i);
      } else {
        check(c >= 0x20 && c != 0x7F, "a control character in the cast's output");
        check(row >= 1 && row <= Screen::kOutputRows && col >= 1 && col <= Screen::kWidth,
              "a character written off the terminal");
        cells[row - 1][col - 1] = c;
        ++col;
        ++i;
      }
    }
  }

  // ESC [ H, ESC [ 2 J, ESC [ ROW ; COL H; where the sequence ends.
  std::size_t escape(const std::u32string& text, std::size_t i) {
    check(i + 1 < text.size() && text[i + 1] == U'[', "an escape that is no CSI");
    std::size_t j = i + 2;
    std::string params;
    while (j < text.size() && ((text[j] >= U'0' && text[j] <= U'9') || text[j] == U';')) {
      params += static_cast<char>(text[j++]);
    }
    check(j < text.size(), "a CSI cut short");
    if (text[j] == U'J') {
      check(params == "2", "an erase other than the whole screen");
      clear();
    } else if (text[j] == U'H') {
      row = 1;
      col = 1;
      if (!params.empty()) {
        const std::size_t semi = params.find(';');
        check(semi != std::string::npos, "a cursor move without a column");
        row = std::atoi(params.substr(0, semi).c_str());
        col = std::atoi(params.substr(semi + 1).c_str());
        check(row >= 1 && row <= Screen::kOutputRows && col >= 1 && col <= Screen::kWidth,
              "a cursor move off the terminal");
      }
    } else {
      fail("a CSI the cast does not use");
    }
    return j + 1;
  }

  void checkShows(const Screen& s) const {
    for (int r = 1; r <= Screen::kOutputRows; ++r) {
      for (int c = 1; c <= Screen::kWidth; ++c) {
        const char32_t expected = shownInCell(s.at(r, c));
        check(cells[r - 1][c - 1] == expected, "a cell that the cast shows otherwise");
      }
    }
    check(row == s.row() && col == (s.col() > Screen::kWidth ? Screen::kWidth : s.col()),
          "the cast leaves the cursor elsewhere");
  }
};

// The JSON string at the start of `text` (after its opening quote), decoded.
std::string jsonText(std::string_view text, std::size_t& at) {
  std::string out;
  for (; at < text.size() && text[at] != '"'; ++at) {
    const auto b = static_cast<unsigned char>(text[at]);
    check(b >= 0x20 && b != 0x7F, "a raw control byte in a JSON string");
    if (b != '\\') {
      out += text[at];
      continue;
    }
    check(at + 1 < text.size(), "a JSON escape cut short");
    const char e = text[++at];
    if (e == '"' || e == '\\') {
      out += e;
    } else {
      check(e == 'u' && at + 4 < text.size(), "a JSON escape the cast does not write");
      const unsigned value = std::stoul(std::string(text.substr(at + 1, 4)), nullptr, 16);
      check(value < 0x20 || value == 0x7F, "a \\u escape of a printable byte");
      out += static_cast<char>(value);
      at += 4;
    }
  }
  check(at < text.size(), "a JSON string without its end");
  ++at;
  return out;
}

// Checks the event lines in `lines` and plays their output.
void playEvents(std::string_view lines, TerminalModel& model, double& lastTime) {
  while (!lines.empty()) {
    const std::size_t end = lines.find('\n');
    check(end != std::string_view::npos, "an event line without its line end");
    const std::string_view line = lines.substr(0, end);
    lines.remove_prefix(end + 1);
    check(line.starts_with("[") && line.ends_with("]"), "an event that is no JSON array");
    const std::size_t comma = line.find(", \"o\", \"");
    check(comma != std::string_view::npos, "an event that is not output");
    const double time = std::strtod(std::string(line.substr(1, comma - 1)).c_str(), nullptr);
    check(time >= lastTime, "an event earlier than the one before");
    lastTime = time;
    std::size_t at = comma + 8;
    const std::string data = jsonText(line, at);
    check(at + 1 == line.size(), "more after an event's output");
    model.play(data);
  }
}

}  // namespace
}  // namespace zkp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zkp;
  using namespace zkp::fuzz;
  FuzzedDataProvider in(data, size);
  char* buffer = nullptr;
  std::size_t length = 0;
  std::FILE* out = open_memstream(&buffer, &length);
  if (out == nullptr) return 0;
  NoDisplay inner;
  StepTime time;
  CastDisplay cast(inner, out, time, kTimestamp);
  Screen screen;
  TerminalModel model;
  std::size_t read = 0;
  double lastTime = 0;
  bool header = false;
  // Each screen shown is checked whole; a few dozen make a run.
  int shown = 0;
  while (in.remaining_bytes() > 0 && shown < 32) {
    switch (in.ConsumeIntegralInRange(0, 4)) {
      case 0: {
        const int row = in.ConsumeIntegralInRange(1, Screen::kOutputRows);
        const int col = in.ConsumeIntegralInRange(1, Screen::kWidth);
        screen.set(row, col, in.ConsumeIntegral<char32_t>());
        break;
      }
      case 1:
        screen.moveCursor(in.ConsumeIntegralInRange(1, Screen::kOutputRows),
                          in.ConsumeIntegralInRange(1, Screen::kWidth + 1));
        break;
      case 2: cast.bell(); break;
      case 3: time.now += in.ConsumeIntegralInRange(0, 100000) / 1000.0; break;
      default: {
        ++shown;
        cast.present(screen);
        std::fflush(out);
        std::string_view written(buffer, length);
        if (!header && length > 0) {
          const std::string expected = castHeaderLine(kTimestamp);
          check(written.starts_with(expected), "the cast does not begin with its header");
          read = expected.size();
          header = true;
        }
        playEvents(written.substr(read), model, lastTime);
        read = length;
        model.checkShows(screen);
      }
    }
  }
  check(cast.ok(), "a write to memory failed");
  std::fclose(out);
  std::free(buffer);
  return 0;
}
