/*
 * Gets expected frames by running the game in script mode, and brings frames and emulated screen
 * to one row count so whole vectors compare.
 */
#include "tests/terminal/e2e_support.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <utility>

namespace zkp::testing {

std::vector<Frame> scriptFrames(const TempDir& dir, std::string_view keys, std::string_view clock) {
  // The temporary stream closes as this statement ends, so the keys are written out before the
  // game reads them.
  std::ofstream(dir.file("keys.txt"), std::ios::binary) << keys;
  const std::string withClock = clock.empty() ? "" : " --clock " + std::string(clock);
  const std::string command = "cd '" + dir.path() + "' && '" + zkpBinary() +
                              "' --script keys.txt --frames frames.txt" + withClock +
                              " </dev/null >/dev/null 2>&1";
  // A failed run marks the test failed but still returns whatever frames parse, perhaps none.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<Frame> frames;
  for (const std::string& text : splitFrames(dir.read("frames.txt"))) {
    if (std::optional<Frame> frame = parseFrame(text)) frames.push_back(std::move(*frame));
  }
  return frames;
}

std::vector<std::string> shownRows(const Frame& frame) {
  std::vector<std::string> rows = frame.rows;
  rows.resize(24);
  return rows;
}

std::vector<std::string> gameRows(const PtySession& session) {
  std::vector<std::string> rows = session.rows();
  rows.resize(24);
  return rows;
}

bool waitForScreen(PtySession& session, std::vector<std::string> rows, int row, int col) {
  // Ten rows against a 30-row screen gain 20 empty ones, so stray text below prevents a match.
  rows.resize(session.rows().size());
  return session.waitFor([&] {
    return session.rows() == rows && session.cursorRow() == row && session.cursorCol() == col;
  });
}

}  // namespace zkp::testing
