/*
 * Holds a replay's output back until goneLive(), then passes it on as it comes. LiveFrames keeps
 * the text of the latest frame and LiveDisplay a pointer to the latest screen, so that going live
 * within a wait can show what the player is asked. WaitMarks tells the session of each wait.
 */
#include "platform/journal_gates.h"

#include "console/screen.h"

namespace zkp {
namespace {

// A frame is 26 lines of at most 80 characters of up to 4 bytes each.
constexpr std::size_t kFrameBytes = 16384;

}  // namespace

LiveFrames::LiveFrames(std::FILE* out)
    : out_(out),
      buffer_(kFrameBytes),
      staging_(fmemopen(buffer_.data(), buffer_.size(), "w")),
      writer_(staging_ != nullptr ? std::make_unique<FrameWriter>(staging_) : nullptr) {}

LiveFrames::~LiveFrames() {
  // The frame writer uses `staging_`, so it goes first.
  writer_.reset();
  if (staging_ != nullptr) std::fclose(staging_);
}

void LiveFrames::frame(const Screen& screen, FrameReason reason) {
  if (writer_ == nullptr) return;
  // Each frame starts over in the buffer, so ftell gives this frame's length alone.
  std::rewind(staging_);
  writer_->frame(screen, reason);
  const long size = std::ftell(staging_);
  if (size <= 0) return;
  const auto n = static_cast<std::size_t>(size);
  if (live_) {
    write(buffer_.data(), n);
  } else {
    held_.assign(buffer_.data(), n);
  }
}

void LiveFrames::goneLive(bool inWait) {
  live_ = true;
  if (inWait && !held_.empty()) write(held_.data(), held_.size());
  held_.clear();
}

void LiveFrames::write(const char* text, std::size_t size) {
  std::fwrite(text, 1, size, out_);
  std::fflush(out_);
}

void WaitMarks::frame(const Screen& screen, FrameReason reason) {
  // The End frame is followed by no wait.
  if (reason != FrameReason::End) session_.waitBegins(reason == FrameReason::Answer);
  if (inner_ != nullptr) inner_->frame(screen, reason);
}

void LiveDisplay::present(const Screen& screen) {
  // Only the address is kept: the screen must outlive this display.
  last_ = &screen;
  if (live_) inner_.present(screen);
}

void LiveDisplay::bell() {
  if (live_) inner_.bell();
}

void LiveDisplay::goneLive(bool inWait) {
  live_ = true;
  if (inWait && last_ != nullptr) inner_.present(*last_);
}

}  // namespace zkp
