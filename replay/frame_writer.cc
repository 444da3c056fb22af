/*
 * Turns a screen into a numbered block of text and writes each block to the file in one piece.
 */
#include "replay/frame_writer.h"

#include <string>
#include <string_view>

#include "console/concat.h"
#include "console/screen.h"

namespace zkp {
namespace {

std::string_view reasonName(FrameReason reason) {
  switch (reason) {
    case FrameReason::Key: return "key";
    case FrameReason::Answer: return "answer";
    case FrameReason::End: return "end";
  }
  return "key";
}

}  // namespace

std::string frameLines(int number, const Screen& screen, FrameReason reason) {
  std::string text =
      concat({"=== frame ", std::to_string(number), " ", reasonName(reason), " ",
              std::to_string(screen.row()), ",", std::to_string(screen.col()), "\n"});
  for (int row = 1; row <= Screen::kRows; ++row) {
    text += screen.rowText(row);
    text += '\n';
  }
  return text;
}

void FrameWriter::frame(const Screen& screen, FrameReason reason) {
  ++count_;
  if (!ok_) return;
  const std::string text = frameLines(count_, screen, reason);
  // Both calls must succeed: fwrite may only fill the buffer, so a full disk can first show in
  // fflush. Once ok_ is false it stays so, as frame() then returns before this line.
  ok_ = std::fwrite(text.data(), 1, text.size(), out_) == text.size() && std::fflush(out_) == 0;
}

}  // namespace zkp
