/*
 * Holds back a resumed run's frames and screen while its journal replays, then lets them through.
 * Only the latest of each is kept, for goneLive to show when the cut fell inside a wait.
 */
#include "replay/resume_view.h"

#include <utility>

#include "console/screen.h"

namespace zkp {

void LiveFrames::frame(const Screen& screen, FrameReason reason) {
  std::string text = frameLines(++count_, screen, reason);
  if (live_) {
    write(text);
  } else {
    held_ = std::move(text);
  }
}

void LiveFrames::goneLive(bool inWait) {
  live_ = true;
  if (inWait && !held_.empty()) write(held_);
  held_.clear();
}

void LiveFrames::write(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fflush(out_);
}

void WaitMarks::frame(const Screen& screen, FrameReason reason) {
  if (reason != FrameReason::End) session_.waitBegins(reason == FrameReason::Answer);
  if (inner_ != nullptr) inner_->frame(screen, reason);
}

void LiveDisplay::present(const Screen& screen) {
  // Only the address is kept, so the screen must still exist when goneLive draws it.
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
