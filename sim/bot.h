#pragma once
// A player made of code: it reads the screen at every wait, as the console
// hands it over, and types the answer a way of playing gives for it. The
// game runs on it as on any keyboard; nothing of the game's state is read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/screen.h"
#include "console/seams.h"
#include "replay/script_clock.h"

namespace zkp::sim {

// A way of playing: what to type at each wait.
class Answers {
 public:
  virtual ~Answers() = default;
  // A key wait: the key to press (a wait takes one); nullopt stops the bot.
  virtual std::optional<char> atKey(const Screen& screen) = 0;
  // An answer to `prompt` (the prompt row up to the cursor, without the
  // blanks at its end): the text to type
  // before Return; nullopt stops the bot.
  virtual std::optional<std::string> atAnswer(std::string_view prompt, const Screen& screen) = 0;
};

// Reads every frame and chooses there; hands the chosen keys out one at a
// time. A frame starts every wait, so every choice meets a fresh screen.
class ScreenBot : public Keyboard, public FrameSink {
 public:
  // `typed`: where every key given goes as a character ('\n' for Return);
  // null keeps none. `clock`: a script clock moved on after every key given,
  // as a SteppingKeyboard around the bot would move it; null moves none.
  explicit ScreenBot(Answers& answers, std::string* typed = nullptr, ScriptClock* clock = nullptr)
      : answers_(answers), typed_(typed), clock_(clock) {}

  void frame(const Screen& screen, FrameReason reason) override;
  Key next() override;
  void discardTypeAhead() override {}

  std::int64_t frames() const { return frames_; }
  std::int64_t keys() const { return keys_; }
  // Why the bot stopped out of turn; empty when it did not.
  const std::string& error() const { return error_; }

 private:
  Answers& answers_;
  std::string* typed_;
  ScriptClock* clock_;
  std::string prompt_;   // the prompt row of the last answer, its memory kept
  std::string pending_;  // the keys chosen at the last frame
  std::size_t given_ = 0;
  bool stopped_ = false;  // the answers said stop
  std::int64_t frames_ = 0;
  std::int64_t keys_ = 0;
  std::string error_;
};

}  // namespace zkp::sim
