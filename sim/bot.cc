#include "sim/bot.h"

namespace zkp::sim {

void ScreenBot::frame(const Screen& screen, FrameReason reason) {
  ++frames_;
  if (reason == FrameReason::End || stopped_) return;
  if (given_ < pending_.size() && error_.empty()) {
    error_ = "a frame came before the last answer was typed";
  }
  if (reason == FrameReason::Key) {
    // One key into the string kept: a narrated year waits for a key some
    // 40,000 times.
    const std::optional<char> key = answers_.atKey(screen);
    if (!key) {
      stopped_ = true;
      return;
    }
    pending_.assign(1, *key);
    given_ = 0;
    return;
  }
  // The prompt stands before the cursor; the blanks after it are not read.
  screen.rowText(screen.row(), prompt_, screen.col() - 1);
  std::optional<std::string> keys = answers_.atAnswer(prompt_, screen);
  if (!keys) {
    stopped_ = true;
    return;
  }
  pending_ = std::move(*keys);
  pending_ += '\n';
  given_ = 0;
}

Key ScreenBot::next() {
  if (stopped_ || !error_.empty()) return Key::none();
  if (given_ == pending_.size()) {
    if (error_.empty()) error_ = "a key was asked for without a frame";
    return Key::none();
  }
  const char c = pending_[given_++];
  if (typed_ != nullptr) *typed_ += c;
  if (clock_ != nullptr) clock_->advance();
  ++keys_;
  return c == '\n' ? Key::named(KeyName::Enter) : Key::character(static_cast<char32_t>(c));
}

}  // namespace zkp::sim
