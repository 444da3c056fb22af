/*
 * Helps tests compare the game on a terminal with the frames of a scripted run of the same
 * program. scriptFrames gives the expected frames; gameRows and waitForScreen look at the terminal
 * session.
 */
#include "platform/terminal/e2e_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zkp::testing {

std::vector<Frame> scriptFrames(const TempDir& dir, std::string_view keys) {
  // The temporary stream closes here, before the game reads the file.
  std::ofstream(dir.file("keys.txt"), std::ios::binary) << keys;
  const std::string command = "cd '" + dir.path() + "' && '" + ZKP_BINARY +
                              "' --script keys.txt --frames frames.txt </dev/null >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::istringstream in(dir.read("frames.txt"));
  std::vector<Frame> frames;
  std::string line;
  while (std::getline(in, line)) {
    Frame f;
    std::istringstream header(line);
    std::string marks, word, number, place;
    header >> marks >> word >> number >> f.reason >> place;
    if (marks != "===" || word != "frame") break;
    // For "12,40" atoi stops at the comma and gives row 12; the text after it gives column 40.
    f.row = std::atoi(place.c_str());
    f.col = std::atoi(place.c_str() + place.find(',') + 1);
    // Of the 25 lines after a header the last is read but not kept.
    for (int r = 1; r <= 25 && std::getline(in, line); ++r) {
      if (r <= 24) f.rows.push_back(line);
    }
    frames.push_back(f);
  }
  return frames;
}

std::vector<std::string> gameRows(const PtySession& session) {
  std::vector<std::string> rows = session.rows();
  rows.resize(24);
  return rows;
}

bool waitForScreen(PtySession& session, std::vector<std::string> rows, int row, int col) {
  // Rows added here are empty, so the terminal's remaining rows must be blank.
  rows.resize(session.rows().size());
  return session.waitFor([&] {
    return session.rows() == rows && session.cursorRow() == row && session.cursorCol() == col;
  });
}

}  // namespace zkp::testing
