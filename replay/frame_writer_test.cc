/*
 * Checks the text of a frame through frameLines and the file that FrameWriter leaves behind.
 * Expected frames are built by frameText from a header and the few rows that are not empty, and
 * compared whole, so a stray blank or line end fails the test.
 */
#include "replay/frame_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "console/screen.h"

namespace zkp {
namespace {

// Opens the file afresh, so it sees only what has left the writer's own buffer.
std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Leaves the cursor just after the last character, which the frame headers then show.
void putText(Screen& screen, int row, int col, std::u32string_view text) {
  screen.moveCursor(row, col);
  for (char32_t c : text) screen.put(c);
}

// A frame's text: the header, then 25 rows, empty but for those given by
// their row number.
std::string frameText(std::string_view header, const std::map<int, std::string>& rows) {
  std::string text = std::string(header) + "\n";
  for (int row = 1; row <= Screen::kRows; ++row) {
    if (auto it = rows.find(row); it != rows.end()) text += it->second;
    text += "\n";
  }
  return text;
}

class FrameWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time from sharing a file.
    path_ = std::filesystem::temp_directory_path() /
            ("zkp_frames_" + std::to_string(::getpid()) + ".txt");
    out_ = std::fopen(path_.c_str(), "w");
    ASSERT_NE(out_, nullptr);
  }
  void TearDown() override {
    // TearDown runs even when the assertion in SetUp has failed, and then there is nothing to
    // close.
    if (out_ != nullptr) std::fclose(out_);
    std::filesystem::remove(path_);
  }

  std::filesystem::path path_;
  std::FILE* out_ = nullptr;
};

TEST_F(FrameWriterTest, WritesNumberedFramesOfTrimmedRowsAndFlushesEach) {
  Screen screen;
  putText(screen, 1, 1, U"Hello   ");
  putText(screen, 3, 5, U"caf\u00e9  x");
  // Filling all 80 columns leaves the cursor at column 81 of the same row, hence 24,81 in the
  // header below.
  const std::u32string full(80, U'#');
  putText(screen, 24, 1, full);
  FrameWriter writer(out_);

  writer.frame(screen, FrameReason::Answer);
  const std::string first =
      frameText("=== frame 1 answer 24,81",
                {{1, "Hello"}, {3, "    caf\xc3\xa9  x"}, {24, std::string(80, '#')}});
  // Still open: what is in the file was flushed by the frame itself.
  EXPECT_EQ(fileText(path_), first);

  // Clearing also sends the cursor home, so frame 2 has 25 empty rows and the position 1,1.
  screen.clear();
  writer.frame(screen, FrameReason::Key);
  screen.moveCursor(2, 7);
  writer.frame(screen, FrameReason::End);
  EXPECT_TRUE(writer.ok());
  EXPECT_EQ(fileText(path_),
            first + frameText("=== frame 2 key 1,1", {}) + frameText("=== frame 3 end 2,7", {}));
}

TEST(FrameLinesTest, TheTextIsTheNumberReasonCursorAndTrimmedRows) {
  Screen screen;
  // Starting at column 3 gives the row two leading blanks, which are kept; the three at its end
  // are trimmed.
  putText(screen, 2, 3, U"Rating =  4   ");
  screen.moveCursor(5, 9);
  const std::pair<FrameReason, const char*> cases[] = {
      {FrameReason::Key, "=== frame 12 key 5,9"},
      {FrameReason::Answer, "=== frame 12 answer 5,9"},
      {FrameReason::End, "=== frame 12 end 5,9"},
  };
  for (const auto& [reason, header] : cases) {
    EXPECT_EQ(frameLines(12, screen, reason), frameText(header, {{2, "  Rating =  4"}}));
  }
}

TEST(FrameWriterFaultTest, ReportsAFailedWrite) {
  // On Linux this device opens normally but fails each write for lack of space. A frame this small
  // fits the stdio buffer, so the failure shows at the flush.
  std::FILE* full = std::fopen("/dev/full", "w");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full here";
  FrameWriter writer(full);
  EXPECT_TRUE(writer.ok());
  writer.frame(Screen(), FrameReason::End);
  EXPECT_FALSE(writer.ok());
  std::fclose(full);
}

}  // namespace
}  // namespace zkp
