// The real binary records what the screen shows as an asciinema cast: JSON
// lines whose outputs, fed to a terminal, show the game's every frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/utf8.h"
#include "tests/e2e.h"

namespace zkp::testing {
namespace {

// One line of a cast read back: its time and the output it holds.
struct CastEvent {
  double time = -1;
  std::string output;
};

// Reads `[time, "o", "output"]`, the output a JSON string; nullopt for
// anything else.
std::optional<CastEvent> readCastEvent(const std::string& line) {
  CastEvent event;
  int used = 0;
  if (std::sscanf(line.c_str(), "[%lf, \"o\", \"%n", &event.time, &used) != 1 || used == 0) {
    return std::nullopt;
  }
  std::size_t i = static_cast<std::size_t>(used);
  for (; i < line.size() && line[i] != '"'; ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c < 0x20) return std::nullopt;
    if (c != '\\') {
      event.output += line[i];
      continue;
    }
    const char e = line[++i];
    const std::string simple = "\"\\/bfnrt", meant = "\"\\/\b\f\n\r\t";
    if (simple.find(e) != std::string::npos) {
      event.output += meant[simple.find(e)];
    } else if (e == 'u' && i + 4 < line.size()) {
      const unsigned code = std::stoul(line.substr(i + 1, 4), nullptr, 16);
      if (code >= 0x80) return std::nullopt;  // the cast escapes control bytes only
      event.output += static_cast<char>(code);
      i += 4;
    } else {
      return std::nullopt;
    }
  }
  if (line.substr(i) != "\"]") return std::nullopt;
  return event;
}

// The 24 rows and cursor a terminal shows after `output`, as the header
// and rows of a frame (trailing blanks removed); only the cursor moves,
// clearing and characters that casts hold are known.
struct CastScreen {
  std::vector<std::u32string> rows = std::vector<std::u32string>(24, std::u32string(80, U' '));
  int row = 1, col = 1;

  void feed(const std::string& output) {
    const std::u32string text = decodeUtf8(output);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != U'\x1b') {
        rows[row - 1][col - 1] = text[i];
        col = std::min(col + 1, 80);
      } else if (text.substr(i, 4) == U"\x1b[2J") {
        *this = CastScreen{};
        i += 3;
      } else {
        const std::size_t end = text.find(U'H', i);
        row = col = 1;
        std::sscanf(encodeUtf8(text.substr(i, end - i)).c_str(), "\x1b[%d;%d", &row, &col);
        i = end;
      }
    }
  }
  // The frame's rows 1 to 24 and its cursor, the column as a terminal has it.
  bool shows(const std::string& frame) const {
    std::string text;
    for (const std::u32string& r : rows) {
      const std::string line = encodeUtf8(r);
      text += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    }
    int frameRow = 0, frameCol = 0;
    std::sscanf(frame.c_str(), "=== frame %*d %*s %d,%d", &frameRow, &frameCol);
    const std::string frameRows = frame.substr(frame.find('\n') + 1);
    return frameRows.substr(0, text.size()) == text && frameRow == row &&
           std::min(frameCol, 80) == col;
  }
};

// A replay's cast is JSON lines at the journal's pace; a terminal fed its
// outputs shows every frame of the game, in order.
TEST(CastTest, AReplaysCastShowsEveryFrameAtTheJournalsPace) {
  const std::string dir = makeTempDir();
  // A new game, the champion, the money report, the exit.
  writeFile(dir + "/game.keys", "Ace\n\n3\n<Up>2\n2\nk5\n");
  const RunResult live = runZkp({"--script", "game.keys", "--clock", "12:00:00.00+7", "--journal",
                                 "game.zkj", "--frames", "frames"},
                                "", dir);
  ASSERT_EQ(live.status, 0) << live.err;
  const std::vector<std::string> frames = splitFrames(readFile(dir + "/frames"));
  ASSERT_NE(frames.back().find("Thanks for playing"), std::string::npos) << frames.back();
  const RunResult r = runZkp({"--replay", "game.zkj", "--cast", "game.cast"}, "", dir);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines;
  std::istringstream text(readFile(dir + "/game.cast"));
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(
      lines[0].starts_with("{\"version\": 2, \"width\": 80, \"height\": 24, "
                           "\"timestamp\": "))
      << lines[0];
  EXPECT_TRUE(lines[0].ends_with(", \"env\": {\"TERM\": \"xterm-256color\"}}")) << lines[0];
  CastScreen screen;
  std::size_t frame = 0;
  double last = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::optional<CastEvent> event = readCastEvent(lines[i]);
    ASSERT_TRUE(event.has_value()) << lines[i];
    EXPECT_GE(event->time, last) << lines[i];
    last = event->time;
    screen.feed(event->output);
    while (frame < frames.size() && screen.shows(frames[frame])) ++frame;
  }
  EXPECT_EQ(frame, frames.size()) << "the first frame not shown:\n"
                                  << frames[std::min(frame, frames.size() - 1)];
  // The last output came with the last key, the keys 7 hundredths apart.
  const std::string journal = readFile(dir + "/game.zkj");
  std::size_t keys = 0;
  for (std::size_t at = journal.find("\nkey "); at != std::string::npos;
       at = journal.find("\nkey ", at + 1)) {
    ++keys;
  }
  EXPECT_EQ(keys, 15u);
  EXPECT_NEAR(last, static_cast<double>(keys - 1) * 0.07, 1e-6);
}

}  // namespace
}  // namespace zkp::testing
